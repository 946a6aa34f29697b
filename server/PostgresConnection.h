#pragma once

#include <map>
#include <memory>
#include <string>

#include "server/StoreConnection.h"

struct pg_conn;

namespace touchline::server {

// A store connection to a PostgreSQL database through libpq; statements are prepared once per
// connection, parameters and rows travel as text.
class PostgresConnection : public StoreConnection {
 public:
  // `url` is a postgresql:// URI or a libpq connection string. Throws StoreUnavailable when
  // the database cannot be reached.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  std::unique_ptr<StoreRows> Run(std::string_view sql,
                                 const std::vector<StoreValue>& parameters) override;
  void Execute(std::string_view sql) override;
  void Begin(Transaction kind) override;
  void Commit() override;
  void Rollback() noexcept override;
  bool Usable() const override;

  // For the notification listener: the connection's socket and its raw handle.
  int Socket() const;
  pg_conn* Handle() const { return connection; }

 private:
  const std::string& Prepared(std::string_view sql);

  pg_conn* connection = nullptr;
  std::map<std::string, std::string, std::less<>> statementNames;
};

}  // namespace touchline::server
