#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/storage/SqliteDatabase.h"
#include "server/StoreConnection.h"

namespace touchline::server {

// A store connection to an SQLite file (WAL), its statements each prepared once and kept.
class SqliteConnection : public StoreConnection {
 public:
  // Opens or creates the file; throws std::runtime_error on failure.
  explicit SqliteConnection(const std::filesystem::path& file);

  std::unique_ptr<StoreRows> Run(std::string_view sql,
                                 const std::vector<StoreValue>& parameters) override;
  void Execute(std::string_view sql) override;
  void Begin(Transaction kind) override;
  void Commit() override;
  void Rollback() noexcept override;
  bool Usable() const override { return true; }

 private:
  platform::SqliteStatement& Statement(std::string_view sql);

  std::unique_ptr<platform::SqliteDatabase> db;
  std::map<std::string, std::unique_ptr<platform::SqliteStatement>, std::less<>> statements;
};

}  // namespace touchline::server
