/*
 * Checks the blocking POST call against a loopback server: what it sends, how it reports failures,
 * that its timeout holds, and that calls from several threads do not mix up their replies. No
 * runtime is involved; the response is the return value. The gate keeps one handler waiting so
 * that the timeout test has a server that does not answer.
 */
#include "platform/net/HttpPost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/Gate.h"
#include "tests/net/LoopbackServer.h"

namespace touchline::testing {
namespace {

using namespace std::chrono_literals;
using platform::HttpPost;
using platform::HttpResponse;
using platform::HttpResult;

class HttpPostTest : public ::testing::Test {
 protected:
  HttpPostTest() {
    // GoogleTest builds a new fixture for each test, so this runs again every time, always before
    // the first POST.
    platform::InitializeHttp();
    auto& routes = server.Server();
    routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    routes.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    routes.Post("/held", [this](const httplib::Request&, httplib::Response& res) {
      held.Arrive();
      held.WaitOpen();
      res.set_content("too late", "text/plain");
    });
    EXPECT_TRUE(server.Start());
  }
  // Frees a waiting handler before the server member is destroyed, which waits for it.
  ~HttpPostTest() override { held.Open(); }

  Gate held;
  LoopbackServer server;
};

TEST_F(HttpPostTest, SendsContentTypeAndBodyAndReturnsTheReply) {
  const HttpResponse response =
      HttpPost(server.Url("/echo"), "application/json", R"({"vote":7})", 12000ms);
  EXPECT_EQ(response.result, HttpResult::Success) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, R"(application/json|{"vote":7})");
}

TEST_F(HttpPostTest, FailuresAreReportedNotSwallowed) {
  struct Case {
    std::string url;
    HttpResult expected;
    int status;
  };
  // A 500 is still a reply, so its status is kept; a refused connection has none and reports 0.
  const Case cases[] = {
      {server.Url("/fail"), HttpResult::ProtocolError, 500},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", HttpResult::ConnectionError, 0},
  };
  for (const Case& c : cases) {
    const HttpResponse response = HttpPost(c.url, "application/json", "", 12000ms);
    EXPECT_EQ(response.result, c.expected) << c.url;
    EXPECT_EQ(response.status, c.status) << c.url;
    EXPECT_FALSE(response.error.empty()) << c.url;
  }
}

TEST_F(HttpPostTest, TimesOutWhileTheServerStillHoldsTheRequest) {
  // The gate holds the handler for up to 10 seconds, far beyond the 200 ms allowed.
  const HttpResponse response = HttpPost(server.Url("/held"), "application/json", "{}", 200ms);
  // Only released now: a POST that ignored its timeout would have waited for the gate.
  EXPECT_EQ(held.Arrived(), 1);
  held.Open();
  EXPECT_EQ(response.result, HttpResult::ConnectionError);
  EXPECT_NE(response.error.find("timed out"), std::string::npos) << response.error;
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpPostTest, PostsFromManyThreadsAtOnceEachGetTheirOwnReply) {
  constexpr int Threads = 8;
  constexpr int PostsEach = 4;
  // Each thread appends only to its own inner vector and the outer one never grows, so no lock is
  // needed.
  std::vector<std::vector<HttpResponse>> replies(Threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < PostsEach; ++i) {
        replies[t].push_back(HttpPost(server.Url("/echo"), "text/plain",
                                      std::to_string(t) + "-" + std::to_string(i), 12000ms));
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < Threads; ++t) {
    for (int i = 0; i < PostsEach; ++i) {
      // Thread 3's second post must read "text/plain|3-1".
      EXPECT_EQ(replies[t][i].body, "text/plain|" + std::to_string(t) + "-" + std::to_string(i))
          << replies[t][i].error;
    }
  }
}

}  // namespace
}  // namespace touchline::testing
