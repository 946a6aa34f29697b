#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace touchline::server {

// The database cannot be reached (it is down, restarting or refusing connections): a request
// that meets this gets a 503 and may be tried again. Other failures are std::runtime_error.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database undid the transaction to break a deadlock or a conflict with another one; the
// same transaction may simply run again.
class StoreConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A bound parameter: request input only ever reaches SQL as one of these.
using StoreValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

// The rows of one statement, read front to back.
class StoreRows {
 public:
  virtual ~StoreRows() = default;
  // True while a row is available.
  virtual bool Next() = 0;
  virtual bool IsNull(int column) = 0;
  virtual std::string Text(int column) = 0;
  virtual std::int64_t Int(int column) = 0;
  virtual double Real(int column) = 0;
};

// One connection to the server's database, of either back end. Not thread-safe: one thread at
// a time. SQL numbers its parameters $1, $2, … on both back ends.
class StoreConnection {
 public:
  enum class Transaction { Read, Write };

  virtual ~StoreConnection() = default;
  // Runs one statement with its parameters; the statement is prepared once per connection.
  virtual std::unique_ptr<StoreRows> Run(std::string_view sql,
                                         const std::vector<StoreValue>& parameters) = 0;
  // Runs statements that take no parameters and return no rows (schema set-up).
  virtual void Execute(std::string_view sql) = 0;
  // A read transaction sees one snapshot; a write transaction takes what it needs at once.
  virtual void Begin(Transaction kind) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() noexcept = 0;
  // False once the connection is known to be lost; the pool then drops it.
  virtual bool Usable() const = 0;
};

// One run of a statement: binds (1-based), then rows.
class StoreQuery {
 public:
  StoreQuery(StoreConnection& connection, std::string sql)
      : connection(connection), sql(std::move(sql)) {}
  StoreQuery(const StoreQuery&) = delete;
  StoreQuery& operator=(const StoreQuery&) = delete;

  StoreQuery& Bind(int index, std::string_view text) { return Set(index, std::string(text)); }
  StoreQuery& Bind(int index, std::int64_t value) { return Set(index, value); }
  StoreQuery& Bind(int index, double value) { return Set(index, value); }
  StoreQuery& BindNull(int index) { return Set(index, nullptr); }

  bool Next() { return Rows().Next(); }
  // Runs a statement whose rows are not wanted.
  void Run() {
    while (Next()) {
    }
  }

  bool IsNull(int column) { return rows->IsNull(column); }
  std::string Text(int column) { return rows->Text(column); }
  std::int64_t Int(int column) { return rows->Int(column); }
  double Real(int column) { return rows->Real(column); }

 private:
  StoreQuery& Set(int index, StoreValue value) {
    if (parameters.size() < static_cast<std::size_t>(index)) {
      parameters.resize(static_cast<std::size_t>(index));
    }
    parameters[static_cast<std::size_t>(index - 1)] = std::move(value);
    return *this;
  }
  StoreRows& Rows() {
    if (!rows) rows = connection.Run(sql, parameters);
    return *rows;
  }

  StoreConnection& connection;
  std::string sql;
  std::vector<StoreValue> parameters;
  std::unique_ptr<StoreRows> rows;
};

// A transaction that rolls back unless committed.
class StoreTransaction {
 public:
  StoreTransaction(StoreConnection& connection, StoreConnection::Transaction kind)
      : connection(connection) {
    connection.Begin(kind);
  }
  ~StoreTransaction() {
    if (!done) connection.Rollback();
  }
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  void Commit() {
    connection.Commit();
    done = true;
  }

 private:
  StoreConnection& connection;
  bool done = false;
};

}  // namespace touchline::server
