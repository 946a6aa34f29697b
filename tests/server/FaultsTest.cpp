/*
 * Puts faults on single paths of a running server and checks over HTTP what the client then
 * receives: an error status, a broken or cut body, none at all, a padded one or a late one. SetUp
 * fetches the feed while it has no fault, and that copy is the measure for the answers that
 * follow. Faults are set through the server object, an admin request or a start option. The last
 * test covers only how the option's text is parsed.
 */
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

constexpr const char* FeedPath = "/files/targets.json";

class FaultsTest : public ServerTest {
 public:
  void SetUp() override {
    ServerTest::SetUp();
    auto normal = Client().Get(FeedPath);
    // A fatal failure in SetUp keeps the test body from running, so no test compares against an
    // empty normalBody.
    ASSERT_TRUE(normal);
    normalBody = normal->body;
  }

  // Counts the body bytes that arrive, also when the transfer breaks off.
  struct Received {
    bool complete = false;
    std::size_t bytes = 0;
  };
  // Reads through a receiver because a transfer that breaks off yields no response, and with it no
  // body to measure. The receiver returns true to go on; false would cancel the transfer from this
  // side.
  Received Fetch(const std::string& path = FeedPath) {
    Received received;
    auto result = Client().Get(path, [&](const char*, std::size_t length) {
      received.bytes += length;
      return true;
    });
    received.complete = static_cast<bool>(result);
    return received;
  }

  std::string normalBody;
};

TEST_F(FaultsTest, StatusFaultAnswersWithTheCodeAndAJsonError) {
  Fault fault;
  fault.kind = FaultKind::Status;
  fault.status = 503;
  server->SetFault(FeedPath, fault);
  auto result = Client().Get(FeedPath);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 503);
  EXPECT_TRUE(nlohmann::json::parse(result->body).contains("error"));
}

TEST_F(FaultsTest, MalformedFaultSends200WithUnparsableBody) {
  server->SetFault(FeedPath, Fault{FaultKind::Malformed});
  auto result = Client().Get(FeedPath);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_TRUE(nlohmann::json::parse(result->body, nullptr, false).is_discarded());
}

TEST_F(FaultsTest, TruncateFaultBreaksOffHalfwayThroughTheBody) {
  server->SetFault(FeedPath, Fault{FaultKind::Truncate});
  Received received = Fetch();
  EXPECT_FALSE(received.complete) << "a cut transfer must not look complete";
  // The division rounds down: a body of 1001 bytes has to stop after 500.
  EXPECT_EQ(received.bytes, normalBody.size() / 2);
}

TEST_F(FaultsTest, DropFaultClosesBeforeAnyBodyByte) {
  server->SetFault(FeedPath, Fault{FaultKind::Drop});
  Received received = Fetch();
  EXPECT_FALSE(received.complete);
  EXPECT_EQ(received.bytes, 0u);
}

TEST_F(FaultsTest, HugeFaultPadsTheRealDocument) {
  Fault fault{FaultKind::Huge};
  // 3,145,745 bytes. The body must grow by exactly this much and still parse to the same document,
  // so the padding may not alter the JSON.
  fault.bytes = 3 * 1024 * 1024 + 17;
  server->SetFault(FeedPath, fault);
  auto result = Client().Get(FeedPath);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->body.size(), normalBody.size() + fault.bytes);
  EXPECT_EQ(nlohmann::json::parse(result->body), nlohmann::json::parse(normalBody));
}

TEST_F(FaultsTest, DelayFaultHoldsTheAnswerBack) {
  Fault fault{FaultKind::Delay};
  fault.delay = std::chrono::milliseconds(300);
  server->SetFault(FeedPath, fault);
  // The steady clock is not moved by changes to the system time. Only a lower bound is checked,
  // since a busy machine may answer later.
  auto started = std::chrono::steady_clock::now();
  auto result = Client().Get(FeedPath);
  auto elapsed = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, normalBody);
  EXPECT_GE(elapsed, fault.delay);
}

TEST_F(FaultsTest, DelayedRequestsWaitWithoutWorkersAndAStopAnswersThemAtOnce) {
  Fault fault{FaultKind::Delay};
  // Far longer than the one minute the test allows itself, so the answers can come only from Stop,
  // not from the delay running out.
  fault.delay = std::chrono::minutes(10);
  server->SetFault(FeedPath, fault);
  // More than the server has workers.
  constexpr int Held = 100;
  std::atomic<int> answered{0};
  std::vector<std::thread> clients;
  for (int i = 0; i < Held; ++i) {
    // Each thread has a client of its own. The longer read timeout keeps the early ones waiting
    // while the rest arrive, which may take up to the 30 seconds allowed below.
    clients.emplace_back([&] {
      httplib::Client client = Client();
      client.set_read_timeout(60);
      auto result = client.Get(FeedPath);
      if (result && result->body == normalBody) ++answered;
    });
  }
  const auto started = std::chrono::steady_clock::now();
  // Waits until the server holds all the requests, as a Stop before that would not test them all.
  // The time limit turns a server that never gets there into a failure instead of a hang.
  while (server->RequestsHeld() < Held &&
         std::chrono::steady_clock::now() < started + std::chrono::seconds(30)) {
    std::this_thread::yield();
  }
  ASSERT_EQ(server->RequestsHeld(), static_cast<std::size_t>(Held));

  // Asked while all the others are held: if each of them occupied a worker, none would be left to
  // answer this.
  auto other = Client().Get("/files/gots.json");
  ASSERT_TRUE(other) << "held requests took no worker";
  EXPECT_EQ(other->status, 200);

  // Has to come before the joins, because the clients return only once they are answered or time
  // out.
  server->Stop();
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(answered, Held) << "a stop serves what it held, as it is";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::minutes(1));
}

TEST_F(FaultsTest, FaultHitsOnlyItsPathAndClearing) {
  server->SetFault(FeedPath, Fault{FaultKind::Status});
  auto other = Client().Get("/files/gots.json");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 200);
  // The same path that failed has to serve its normal body again without a restart.
  server->ClearFaults();
  auto result = Client().Get(FeedPath);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->body, normalBody);
}

TEST_F(FaultsTest, AdminRequestAndStartOptionSetFaultsToo) {
  auto set =
      Admin("POST", "/admin/faults",
            R"({"path":"/game/argame2/scores/leaderboard/Overall","kind":"status","status":502})");
  ASSERT_TRUE(set);
  ASSERT_EQ(set->status, 200) << set->body;
  EXPECT_EQ(Client().Get("/game/argame2/scores/leaderboard/Overall")->status, 502);
  ASSERT_EQ(Admin("DELETE", "/admin/faults")->status, 200);
  EXPECT_EQ(Client().Get("/game/argame2/scores/leaderboard/Overall")->status, 200);
  // An unknown kind is refused with 400 instead of being taken for some default.
  EXPECT_EQ(Admin("POST", "/admin/faults", R"({"path":"/x","kind":"explode"})")->status, 400);

  ServerOptions options = BaseOptions();
  // The parsed option is dereferenced unchecked, so this text must stay one that ParseFaultOption
  // accepts.
  options.faults.push_back(*ParseFaultOption("/files/config.json=status:418"));
  Restart(options);
  EXPECT_EQ(Client().Get("/files/config.json")->status, 418);
}

TEST(FaultOptionTest, CommandLineFormParsesOrIsRefused) {
  auto delay = ParseFaultOption("/files/targets.json=delay:250");
  ASSERT_TRUE(delay);
  EXPECT_EQ(delay->first, "/files/targets.json");
  EXPECT_EQ(delay->second.kind, FaultKind::Delay);
  EXPECT_EQ(delay->second.delay, std::chrono::milliseconds(250));
  EXPECT_EQ(ParseFaultOption("/a=huge:1000")->second.bytes, 1000u);
  EXPECT_EQ(ParseFaultOption("/a=drop")->second.kind, FaultKind::Drop);
  // In order: a path without its leading slash, a value on a kind that takes none, a status out of
  // range, a missing number, an unknown kind, a negative delay, and no fault at all.
  for (const char* bad :
       {"files=drop", "/a=drop:3", "/a=status:99", "/a=status:", "/a=boom", "/a=delay:-5", "/a"}) {
    EXPECT_FALSE(ParseFaultOption(bad)) << bad;
  }
}

}  // namespace
}  // namespace touchline::server::testing
