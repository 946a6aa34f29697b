#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "server/StoreDatabase.h"

namespace touchline::server {

// Connections of one kind (reading or writing), opened as they are first needed and kept, at
// most `limit` at once; a caller beyond that waits for one to come back. A lost connection is
// dropped on its return, and the next caller opens a fresh one.
class ConnectionPool {
 public:
  ConnectionPool(StoreDatabase& database, std::size_t limit) : database(database), limit(limit) {}

  // A connection for the length of one call.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection, bool reused)
        : pool(pool), connection(std::move(connection)), reused(reused) {}
    ~Lease() { pool.Give(std::move(connection)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    StoreConnection& operator*() const { return *connection; }
    // Whether it had served before: a connection idle in the pool may have been lost
    // without anyone noticing.
    bool Reused() const { return reused; }

   private:
    ConnectionPool& pool;
    std::unique_ptr<StoreConnection> connection;
    bool reused;
  };

  Lease Take() {
    std::unique_lock lock(mutex);
    returned.wait(lock, [&] { return !idle.empty() || open < limit; });
    if (!idle.empty()) {
      std::unique_ptr<StoreConnection> connection = std::move(idle.back());
      idle.pop_back();
      return Lease(*this, std::move(connection), true);
    }
    ++open;
    lock.unlock();
    try {
      return Lease(*this, database.Connect(), false);
    } catch (...) {
      lock.lock();
      --open;
      returned.notify_one();
      throw;
    }
  }

  // Closes the idle connections, for example once the database is known to have restarted.
  void DropIdle() {
    std::vector<std::unique_ptr<StoreConnection>> dropped;
    {
      std::lock_guard lock(mutex);
      dropped.swap(idle);
      open -= dropped.size();
    }
    returned.notify_all();
  }

 private:
  void Give(std::unique_ptr<StoreConnection> connection) {
    {
      std::lock_guard lock(mutex);
      if (connection->Usable()) {
        idle.push_back(std::move(connection));
      } else {
        --open;
      }
    }
    returned.notify_one();
  }

  StoreDatabase& database;
  std::size_t limit;
  std::mutex mutex;
  std::condition_variable returned;
  std::vector<std::unique_ptr<StoreConnection>> idle;
  std::size_t open = 0;
};

}  // namespace touchline::server
