/*
 * Runs the store's SQL, written with PostgreSQL's "$1" parameters, on an SQLite file. Run looks up
 * or prepares the statement for a text, binds the values and returns rows that step through it
 * lazily. Statements are kept by their SQL text and shared between calls, so rows borrow from the
 * connection and must not outlive it. Failures are thrown as std::runtime_error, except in a
 * rollback.
 */
#include "server/SqliteConnection.h"

#include <cctype>

#include "platform/storage/SqliteStatement.h"

namespace touchline::server {
namespace {

// SQLite reads "$1" as a named parameter numbered by first appearance; "?1" is numbered as
// written.
std::string NumberedParameters(std::string_view sql) {
  std::string text(sql);
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    // Only the sign changes, so "$12" becomes "?12". Without this, "VALUES($2, $1)" would give $2
    // the first number and swap the two values.
    if (text[i] == '$' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) text[i] = '?';
  }
  return text;
}

// Borrows a kept statement for as long as the rows live. Two sets of rows for the same SQL text
// would step the same statement, so finish one before running that text again.
class SqliteRows : public StoreRows {
 public:
  SqliteRows(platform::SqliteDatabase& db, platform::SqliteStatement& statement)
      : db(db), statement(statement), use(statement.Start()) {}

  bool Next() override {
    // Done is the normal end; any other result, such as a lock that was not released in time, is
    // thrown so that it cannot pass for an empty result.
    int result = statement.Step();
    if (result == platform::SqliteStatement::Row) return true;
    if (result == platform::SqliteStatement::Done) return false;
    throw std::runtime_error("sql: " + db.ErrorText(result));
  }
  bool IsNull(int column) override { return statement.ColumnType(column) == NullType; }
  std::string Text(int column) override { return std::string(statement.ColumnBytes(column)); }
  std::int64_t Int(int column) override { return statement.ColumnInt(column); }
  double Real(int column) override { return statement.ColumnReal(column); }

 private:
  static constexpr int NullType = 5;  // SQLITE_NULL

  platform::SqliteDatabase& db;
  platform::SqliteStatement& statement;
  platform::SqliteStatement::Use use;
};

}  // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
  platform::SqliteOptions options;
  // A killed server keeps every acknowledged vote; only a power cut could lose the last ones.
  options.durability = platform::SqliteOptions::Durability::Normal;
  options.busyTimeout = std::chrono::seconds(5);
  std::string error;
  // A bare file name has no parent path; it is then opened in the current folder.
  db = platform::SqliteDatabase::Open(file.parent_path().empty() ? "." : file.parent_path(),
                                      file.filename().c_str(), options, &error);
  if (db == nullptr) throw std::runtime_error(error);
}

platform::SqliteStatement& SqliteConnection::Statement(std::string_view sql) {
  auto found = statements.find(sql);
  if (found != statements.end()) return *found->second;
  std::string error;
  auto statement = db->Prepare(NumberedParameters(sql), &error);
  if (statement == nullptr) throw std::runtime_error("sql: " + error);
  // The map owns the statement through a pointer, so the reference stays good when other
  // statements are added.
  return *statements.emplace(std::string(sql), std::move(statement)).first->second;
}

std::unique_ptr<StoreRows> SqliteConnection::Run(std::string_view sql,
                                                 const std::vector<StoreValue>& parameters) {
  platform::SqliteStatement& statement = Statement(sql);
  // Made before the binding, so that its guard already covers the statement if a bind fails.
  auto rows = std::make_unique<SqliteRows>(*db, statement);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // SQLite counts parameters from 1, the vector from 0.
    const int index = static_cast<int>(i + 1);
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::int64_t>) {
            statement.BindInt(index, value);
          } else if constexpr (std::is_same_v<T, double>) {
            statement.BindReal(index, value);
          } else if constexpr (std::is_same_v<T, std::string>) {
            statement.BindText(index, value);
          }
          // A null stays unbound, which SQLite reads as NULL (the Use guard clears binds).
        },
        parameters[i]);
  }
  return rows;
}

void SqliteConnection::Execute(std::string_view sql) {
  std::string error;
  if (!db->Execute(std::string(sql).c_str(), &error)) throw std::runtime_error("sql: " + error);
}

void SqliteConnection::Begin(Transaction kind) {
  // Takes the write lock at the start. A plain BEGIN that reads first and writes later can be
  // refused when another connection has written in between.
  Execute(kind == Transaction::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

void SqliteConnection::Commit() {
  Execute("COMMIT");
}

void SqliteConnection::Rollback() noexcept {
  // The result is ignored and no error text is asked for, because a rollback may run while another
  // failure is being handled.
  db->Execute("ROLLBACK", nullptr);
}

}  // namespace touchline::server
