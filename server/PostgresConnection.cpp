/*
 * Runs SQL over one libpq connection and turns its results into rows or exceptions. Run prepares a
 * statement's text on first use, binds the parameters as strings and hands the result to a row
 * cursor that owns it. Results pass through one check, which sorts failures into an unavailable
 * database, a conflict between transactions and everything else. Rollback alone skips that check,
 * since it must not throw.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>

namespace touchline::server {
namespace {

// Connection failures, a server shutting down or refusing connections, too many clients: the
// database is away for now, not the request at fault.
bool MeansUnavailable(const char* sqlState) {
  // An error without a state did not come from the server: libpq made it itself, typically because
  // the connection broke.
  if (sqlState == nullptr) return true;
  std::string_view state(sqlState);
  return state.starts_with("08") || state.starts_with("57P") || state.starts_with("53");
}

[[noreturn]] void Fail(pg_conn* connection, const PGresult* result) {
  const char* state = result != nullptr ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = result != nullptr ? PQresultErrorMessage(result) : "";
  if (message.empty()) message = PQerrorMessage(connection);
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // The connection is looked at first, so a broken one counts as unavailable whatever the result
  // says. On a live one 53300 becomes StoreUnavailable, 40P01 (a deadlock) StoreConflict and 23505
  // a plain runtime_error.
  if (PQstatus(connection) != CONNECTION_OK || MeansUnavailable(state)) {
    throw StoreUnavailable("database unavailable: " + message);
  }
  if (state != nullptr &&
      (std::string_view(state) == "40001" || std::string_view(state) == "40P01")) {
    throw StoreConflict("sql: " + message);
  }
  throw std::runtime_error("sql: " + message);
}

// A result freed with its owner.
struct ResultDeleter {
  void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

void Check(pg_conn* connection, const Result& result) {
  const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(connection, result.get());
}

class PostgresRows : public StoreRows {
 public:
  // The member is declared before the row count, so it already holds the result when the count is
  // read; the parameter of the same name is moved from by then, hence this->result.
  explicit PostgresRows(Result result)
      : result(std::move(result)), rows(PQntuples(this->result.get())) {}

  // The row starts at -1, so Next must be called before a column is read: over two rows it gives
  // true, true, false.
  bool Next() override { return ++row < rows; }
  bool IsNull(int column) override { return PQgetisnull(result.get(), row, column) != 0; }
  std::string Text(int column) override {
    return std::string(PQgetvalue(result.get(), row, column),
                       static_cast<std::size_t>(PQgetlength(result.get(), row, column)));
  }
  // A NULL arrives as text of length zero, which parses to nothing and leaves 0; only IsNull tells
  // it from a stored 0.
  std::int64_t Int(int column) override {
    const char* text = PQgetvalue(result.get(), row, column);
    std::int64_t value = 0;
    std::from_chars(text, text + PQgetlength(result.get(), row, column), value);
    return value;
  }
  double Real(int column) override {
    const char* text = PQgetvalue(result.get(), row, column);
    double value = 0;
    std::from_chars(text, text + PQgetlength(result.get(), row, column), value);
    return value;
  }

 private:
  Result result;
  int rows;
  int row = -1;
};

std::string AsText(std::int64_t value) {
  char text[24];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string AsText(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
  // Defaults first: what the URL itself says wins.
  const char* keywords[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const char* values[] = {"5", "touchline-server", url.c_str(), nullptr};
  // The final 1 has libpq expand dbname as a URI or connection string instead of taking it as a
  // plain database name.
  connection = PQconnectdbParams(keywords, values, 1);
  if (connection == nullptr) throw StoreUnavailable("database unavailable: out of memory");
  if (PQstatus(connection) != CONNECTION_OK) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
      message.pop_back();
    }
    PQfinish(connection);
    connection = nullptr;
    throw StoreUnavailable("database unavailable: " + message);
  }
  // Notices (a server's shutdown among them) reach the caller as errors where they matter.
  PQsetNoticeProcessor(
      connection, [](void*, const char*) {}, nullptr);
  Execute("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() {
  if (connection != nullptr) PQfinish(connection);
}

bool PostgresConnection::Usable() const {
  // This is the state libpq last saw; nothing is sent, so a server that went away since the last
  // call can still look usable.
  return PQstatus(connection) == CONNECTION_OK;
}

int PostgresConnection::Socket() const {
  return PQsocket(connection);
}

const std::string& PostgresConnection::Prepared(std::string_view sql) {
  auto found = statementNames.find(sql);
  if (found != statementNames.end()) return found->second;
  // Names count up as s0, s1, s2. One is stored only once its prepare succeeded, so a text that
  // failed is prepared again next time.
  std::string name = "s" + std::to_string(statementNames.size());
  Result result(PQprepare(connection, name.c_str(), std::string(sql).c_str(), 0, nullptr));
  Check(connection, result);
  return statementNames.emplace(std::string(sql), std::move(name)).first->second;
}

std::unique_ptr<StoreRows> PostgresConnection::Run(std::string_view sql,
                                                   const std::vector<StoreValue>& parameters) {
  const std::string& name = Prepared(sql);
  // Sized once and never grown: values points into these strings, and a reallocation would leave
  // the pointers dangling. A null parameter keeps its nullptr, which libpq sends as SQL NULL.
  std::vector<std::string> texts(parameters.size());
  std::vector<const char*> values(parameters.size(), nullptr);
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::visit(
        [&](const auto& value) {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            // Parameters travel as C strings: a NUL would cut the text short without a word.
            if (value.find('\0') != std::string::npos) {
              throw std::runtime_error("sql: a text parameter holds a NUL character");
            }
            values[i] = value.c_str();
          } else if constexpr (!std::is_same_v<T, std::nullptr_t>) {
            texts[i] = AsText(value);
            values[i] = texts[i].c_str();
          }
        },
        parameters[i]);
  }
  Result result(PQexecPrepared(connection, name.c_str(), static_cast<int>(values.size()),
                               values.data(), nullptr, nullptr, 0));
  Check(connection, result);
  return std::make_unique<PostgresRows>(std::move(result));
}

void PostgresConnection::Execute(std::string_view sql) {
  Result result(PQexec(connection, std::string(sql).c_str()));
  Check(connection, result);
}

void PostgresConnection::Begin(Transaction kind) {
  // A read transaction sees one snapshot throughout, so several queries agree with each other; a
  // write runs at the session's default isolation level.
  Execute(kind == Transaction::Write ? "BEGIN"
                                     : "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
}

void PostgresConnection::Commit() {
  Execute("COMMIT");
}

void PostgresConnection::Rollback() noexcept {
  // The outcome is dropped on purpose; on a broken connection there is nothing to send, as the
  // server ends the transaction with the session.
  if (PQstatus(connection) == CONNECTION_OK) PQclear(PQexec(connection, "ROLLBACK"));
}

}  // namespace touchline::server
