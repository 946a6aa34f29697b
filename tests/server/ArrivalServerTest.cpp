#include "server/ArrivalServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/server/RawClient.h"

namespace touchline::server::testing {
namespace {

constexpr std::size_t ReadWorkers = 2;

// Reads that wait (as they do for a document made again after a write) hold every read
// worker; a write still goes through, on workers of its own.
TEST(ArrivalServerTest, AWriteIsAnsweredWhileEveryReadWorkerWaits) {
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t readsWaiting = 0;
  bool released = false;

  ArrivalServer<httplib::Server> server({}, ReadWorkers, 100, [](std::size_t) {});
  server.Get("/wait", [&](const httplib::Request&, httplib::Response& response) {
    std::unique_lock lock(mutex);
    ++readsWaiting;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    response.set_content("read", "text/plain");
  });
  server.Post("/write", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("written", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread listener([&] { server.listen_after_bind(); });
  auto release = [&] {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
  };
  // Whatever the test finds, the reads are let go and the listener ends before the server.
  struct Ending {
    std::function<void()> end;
    ~Ending() { end(); }
  } ending{[&] {
    release();
    server.stop();
    listener.join();
  }};

  std::vector<std::unique_ptr<RawClient>> readers;
  for (std::size_t i = 0; i < ReadWorkers + 1; ++i) {
    readers.push_back(std::make_unique<RawClient>(port));
    ASSERT_TRUE(readers.back()->Send("GET /wait HTTP/1.1\r\nHost: a\r\n\r\n"));
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(
        changed.wait_for(lock, RawClient::Bound, [&] { return readsWaiting == ReadWorkers; }));
  }
  RawClient writer(port);
  ASSERT_TRUE(writer.Send("POST /write HTTP/1.1\r\nHost: a\r\nContent-Length: 1\r\n\r\nx"));
  const bool written = writer.AwaitAnswers(1);
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(readsWaiting, ReadWorkers) << "a read went on before the write was answered";
  }
  release();
  EXPECT_TRUE(written);
  EXPECT_TRUE(writer.answer.starts_with("HTTP/1.1 200")) << writer.answer;
  for (auto& reader : readers) EXPECT_TRUE(reader->AwaitAnswers(1));
}

}  // namespace
}  // namespace touchline::server::testing
