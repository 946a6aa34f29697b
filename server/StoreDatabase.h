#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/StoreConnection.h"

namespace touchline::server {

// Which SQL the store speaks to its database.
enum class StoreDialect { Sqlite, Postgres };

// Where the store's data lives: an SQLite file of one server process ("sqlite:PATH"), or a
// PostgreSQL database that several server instances share ("postgresql://…"). Opens the
// connections; the SQL itself is the store's.
class StoreDatabase {
 public:
  static constexpr const char* DefaultFileName = "touchline-server.db";

  // "sqlite:<folder>/touchline-server.db", the default of a data folder.
  static std::string UrlInFolder(const std::filesystem::path& folder);
  // Throws std::runtime_error for a URL of neither kind, StoreUnavailable when a PostgreSQL
  // database cannot be reached.
  static std::unique_ptr<StoreDatabase> Open(const std::string& url);
  // Whether Open would succeed, found without creating or changing anything.
  static bool Check(const std::string& url, std::string* error);

  virtual ~StoreDatabase() = default;

  virtual StoreDialect Dialect() const = 0;
  virtual std::unique_ptr<StoreConnection> Connect() = 0;
  // How many connections may write at once (SQLite: one) and read at once.
  virtual std::size_t Writers() const = 0;
  virtual std::size_t Readers() const = 0;
  // Calls `heard(payload)` on a thread of its own for every notification on `channel` (which
  // the store's writes send), and `heard({})` whenever some may have been missed (the
  // connection that listens was lost or has just come back). A database that only one process
  // uses has nothing to tell.
  virtual void Listen(const std::string& channel, std::function<void(std::string_view)> heard) {
    (void)channel;
    (void)heard;
  }
};

}  // namespace touchline::server
