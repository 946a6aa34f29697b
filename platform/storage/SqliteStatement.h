#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace touchline::platform {

// A prepared statement that is reused for every call of one store operation. Every use goes
// through a Use guard, which resets the statement afterwards so that no read transaction
// outlives the call and blocks the other process's checkpoints.
class SqliteStatement {
 public:
  // Returns nullptr and fills error when the text does not compile.
  static std::unique_ptr<SqliteStatement> Prepare(sqlite3* db, std::string_view sql,
                                                  std::string* error);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  class Use {
   public:
    explicit Use(SqliteStatement& owner) : statement(owner) {}
    ~Use() { statement.Reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    SqliteStatement& statement;
  };

  [[nodiscard]] Use Start() { return Use(*this); }

  // Binds are 1-based like SQLite's. Blobs and texts are copied, so the caller's buffer may
  // go away before Step. A failed bind makes the next Step return its error code.
  void BindBlob(int index, std::string_view bytes);
  void BindText(int index, std::string_view text);
  void BindInt(int index, std::int64_t value);
  void BindReal(int index, double value);

  // Row, Done or an error code.
  static constexpr int Row = 100;   // SQLITE_ROW
  static constexpr int Done = 101;  // SQLITE_DONE
  int Step();

  int ColumnType(int index);
  std::int64_t ColumnInt(int index);
  double ColumnReal(int index);
  // The column's bytes as stored (text or blob); valid until the next Step or Reset.
  std::string_view ColumnBytes(int index);

 private:
  explicit SqliteStatement(sqlite3_stmt* prepared) : handle(prepared) {}
  void Reset();
  void Remember(int bindResult);

  sqlite3_stmt* handle;
  int bindError = 0;
};

}  // namespace touchline::platform
