#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "server/StoreDatabase.h"

namespace touchline::server {

// A PostgreSQL database that several server instances share. Connections are opened as the
// pools ask; one more listens for the other instances' notifications.
class PostgresDatabase : public StoreDatabase {
 public:
  // Connects to nothing yet; the URL (which may hold a password) is never logged or shown.
  explicit PostgresDatabase(std::string url);
  ~PostgresDatabase() override;
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  // Whether the database answers, found by connecting once.
  static bool Check(const std::string& url, std::string* error);

  StoreDialect Dialect() const override { return StoreDialect::Postgres; }
  std::unique_ptr<StoreConnection> Connect() override;
  std::size_t Writers() const override;
  std::size_t Readers() const override;
  void Listen(const std::string& channel, std::function<void(std::string_view)> heard) override;

 private:
  void ListenUntilStopped();
  // Waits on the stop pipe; true when stopping.
  bool StoppedWithin(int milliseconds) const;

  std::string url;
  std::string channel;
  std::function<void(std::string_view)> heard;
  int stopPipe[2] = {-1, -1};
  std::atomic<bool> stopping{false};
  std::thread listener;
  // Set once the listener's first attempt to listen has ended, listening or not.
  std::mutex firstAttemptMutex;
  std::condition_variable firstAttemptEnded;
  bool firstAttemptDone = false;
};

}  // namespace touchline::server
