/*
 * Turns a database URL into the object that opens connections to it. Open and Check sort the URL
 * by its prefix in the same way: an SQLite path goes to the file-based kind, a PostgreSQL URL to
 * PostgresDatabase, and a URL of neither kind is refused, by an exception from Open and by a
 * message from Check. The two must accept the same URLs for Check to foretell what Open does.
 */
#include "server/StoreDatabase.h"

#include <algorithm>
#include <thread>

#include "platform/storage/SqliteDatabase.h"
#include "server/PostgresDatabase.h"
#include "server/SqliteConnection.h"

namespace touchline::server {
namespace {

constexpr std::string_view SqliteScheme = "sqlite:";

bool IsPostgresUrl(std::string_view url) {
  return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

// One file of one process: writes go one at a time, reads side by side (WAL).
class SqliteFile : public StoreDatabase {
 public:
  explicit SqliteFile(std::filesystem::path file) : file(std::move(file)) {}

  StoreDialect Dialect() const override { return StoreDialect::Sqlite; }
  std::unique_ptr<StoreConnection> Connect() override {
    return std::make_unique<SqliteConnection>(file);
  }
  std::size_t Writers() const override { return 1; }
  // Each connection has its own page cache, so their number is bounded.
  std::size_t Readers() const override {
    // hardware_concurrency() may return 0 when the count is unknown; the minimum of 4 covers that
    // case too.
    return std::max<std::size_t>(4, std::thread::hardware_concurrency());
  }

 private:
  std::filesystem::path file;
};

std::filesystem::path SqlitePath(std::string_view url) {
  return std::filesystem::path(std::string(url.substr(SqliteScheme.size())));
}

}  // namespace

std::string StoreDatabase::UrlInFolder(const std::filesystem::path& folder) {
  return std::string(SqliteScheme) + (folder / DefaultFileName).string();
}

std::unique_ptr<StoreDatabase> StoreDatabase::Open(const std::string& url) {
  // A bare "sqlite:" names no file, so it falls through to the error at the end.
  if (url.starts_with(SqliteScheme) && url.size() > SqliteScheme.size()) {
    return std::make_unique<SqliteFile>(SqlitePath(url));
  }
  if (IsPostgresUrl(url)) return std::make_unique<PostgresDatabase>(url);
  throw std::runtime_error("the database must be sqlite:PATH or postgresql://…");
}

bool StoreDatabase::Check(const std::string& url, std::string* error) {
  if (url.starts_with(SqliteScheme) && url.size() > SqliteScheme.size()) {
    const std::filesystem::path file = SqlitePath(url);
    // "sqlite:store.db" has an empty parent path, which means the working directory;
    // "sqlite:data/store.db" gives "data".
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    return platform::SqliteDatabase::Check(folder, file.filename().c_str(), error);
  }
  if (IsPostgresUrl(url)) return PostgresDatabase::Check(url, error);
  *error = "the database must be sqlite:PATH or postgresql://…";
  return false;
}

}  // namespace touchline::server
