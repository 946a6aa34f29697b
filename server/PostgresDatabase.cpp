/*
 * Opens connections to the shared database and runs one background thread that passes
 * notifications to a callback. The thread connects, listens, waits on its socket and the stop pipe
 * together, and starts over when the connection fails. An empty text given to the callback means
 * that notifications may have been missed. The destructor sets the flag, wakes the thread through
 * the pipe and joins it.
 */
#include "server/PostgresDatabase.h"

#include <fcntl.h>
#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "server/PostgresConnection.h"

namespace touchline::server {
namespace {

// Writes are short and each waits for its commit, so a few connections keep the database
// busy; more only queue inside it.
constexpr std::size_t WriteConnections = 8;
constexpr int ReconnectMilliseconds = 100;

// The name is joined unquoted into the LISTEN statement, where PostgreSQL folds capitals to lower
// case, so capitals are refused along with quotes and spaces.
bool IsIdentifier(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

PostgresDatabase::PostgresDatabase(std::string url) : url(std::move(url)) {
  if (::pipe2(stopPipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
}

PostgresDatabase::~PostgresDatabase() {
  // The flag is set before the byte is written, so the woken thread finds it true. The pipe is
  // closed only after the join, because the thread polls it until then.
  stopping = true;
  if (stopPipe[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(stopPipe[1], &byte, 1);
  }
  if (listener.joinable()) listener.join();
  for (int fd : stopPipe) {
    if (fd >= 0) ::close(fd);
  }
}

bool PostgresDatabase::Check(const std::string& url, std::string* error) {
  try {
    PostgresConnection connection(url);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

std::unique_ptr<StoreConnection> PostgresDatabase::Connect() {
  return std::make_unique<PostgresConnection>(url);
}

std::size_t PostgresDatabase::Writers() const {
  return WriteConnections;
}

std::size_t PostgresDatabase::Readers() const {
  // hardware_concurrency may return 0 when the count is unknown; the lower bound of 4 covers that
  // too.
  return std::max<std::size_t>(4, std::thread::hardware_concurrency());
}

void PostgresDatabase::Listen(const std::string& name,
                              std::function<void(std::string_view)> callback) {
  if (!IsIdentifier(name)) throw std::invalid_argument("not a channel name: " + name);
  if (listener.joinable()) throw std::logic_error("already listening");
  channel = name;
  heard = std::move(callback);
  listener = std::thread([this] { ListenUntilStopped(); });
  // Serving starts listening, so that what this instance keeps is not dropped by the listener's
  // "whatever was written before is unknown" a moment after the first reads kept it.
  std::unique_lock lock(firstAttemptMutex);
  // A database that is slow to answer holds the caller for ten seconds at most; the thread keeps
  // trying after that.
  firstAttemptEnded.wait_for(lock, std::chrono::seconds(10), [this] { return firstAttemptDone; });
}

bool PostgresDatabase::StoppedWithin(int milliseconds) const {
  pollfd stop{stopPipe[0], POLLIN, 0};
  ::poll(&stop, 1, milliseconds);
  return stopping;
}

void PostgresDatabase::ListenUntilStopped() {
  while (!stopping) {
    std::unique_ptr<PostgresConnection> connection;
    try {
      connection = std::make_unique<PostgresConnection>(url);
      // LISTEN comes before the callback is told to forget: the other way round, a write between
      // the two would go unnoticed.
      connection->Execute("LISTEN " + channel);
    } catch (const std::exception&) {
      connection.reset();
    }
    if (connection) {
      // Whatever was written while nobody listened is unknown.
      heard({});
    }
    {
      std::lock_guard lock(firstAttemptMutex);
      firstAttemptDone = true;
    }
    firstAttemptEnded.notify_all();
    if (connection) {
      pg_conn* handle = connection->Handle();
      while (!stopping) {
        pollfd waits[2] = {{connection->Socket(), POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) continue;
        if (stopping || PQconsumeInput(handle) == 0) break;
        // One wake-up can bring several notifications, so the queue is drained before polling
        // again. The text belongs to the notice and is valid only until it is freed.
        while (PGnotify* notice = PQnotifies(handle)) {
          heard(notice->extra);
          PQfreemem(notice);
        }
        if (PQstatus(handle) != CONNECTION_OK) break;
      }
      if (stopping) return;
      heard({});
    }
    if (StoppedWithin(ReconnectMilliseconds)) return;
  }
}

}  // namespace touchline::server
