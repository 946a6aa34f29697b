// Several touchline-server programs on one PostgreSQL database, as a club runs them behind a
// load balancer.

#include <signal.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "module/common/RequestSignature.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/Eventually.h"
#include "tests/support/PostgresCluster.h"

namespace touchline::server::testing {
namespace {

constexpr const char* GameSecret = "game-secret-shared-by-every-instance-40c";
constexpr const char* SeasonSecret = "season-secret-shared-by-all-instances-40";
constexpr const char* AdminToken = "admin-token-of-every-instance-0123456789";

std::int64_t UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

using touchline::testing::Eventually;

class InstancesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TOUCHLINE_POSTGRES_OR_SKIP(postgres);
    cluster = postgres;
    database = cluster->NewDatabase();
    secretsFile = folder.Path() / "secrets.json";
    std::ofstream(secretsFile) << R"({"gameServerSecret": ")" << GameSecret
                               << R"(", "seasonServerSecret": ")" << SeasonSecret << "\"}";
  }

  // One more instance, with a data folder of its own: only the database, the secrets file
  // and the token in its environment are shared.
  ServerProcess& StartInstance() {
    const std::string data =
        (folder.Path() / ("instance-" + std::to_string(instances.size()))).string();
    logs.push_back(data + ".log");
    instances.push_back(std::make_unique<ServerProcess>(
        std::vector<std::string>{TOUCHLINE_SERVER_BINARY, "--port", "0", "--data-dir", data,
                                 "--database", database, "--secrets-file", secretsFile.string()},
        std::vector<std::string>{std::string("TOUCHLINE_ADMIN_TOKEN=") + AdminToken}, logs.back()));
    EXPECT_TRUE(instances.back()->Serving()) << "instance " << instances.size() << " did not start";
    return *instances.back();
  }

  // A failed case shows what the instances logged.
  void TearDown() override {
    instances.clear();
    if (!HasFailure()) return;
    for (const std::string& log : logs) {
      std::ifstream in(log);
      for (std::string line; std::getline(in, line);)
        std::cerr << "  " << log << ": " << line << "\n";
    }
  }

  static httplib::Client ClientOf(const ServerProcess& instance) {
    httplib::Client client("127.0.0.1", instance.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
  }

  static nlohmann::json Feed(const ServerProcess& instance) {
    auto result = ClientOf(instance).Get("/files/targets.json");
    return result && result->status == 200 ? nlohmann::json::parse(result->body) : nlohmann::json{};
  }

  // Each target's name and times, which a scenario generated at another moment would move.
  static std::vector<std::string> Times(const nlohmann::json& feed) {
    std::vector<std::string> times;
    for (const nlohmann::json& target : feed["targets"]) {
      times.push_back(target["targetName"].get<std::string>() + " " + target["startTime"].dump() +
                      " " + target["endTime"].dump());
    }
    return times;
  }

  // The live match of a feed and the responses its wheel offers.
  static std::pair<std::string, std::vector<std::string>> LiveMatch(const nlohmann::json& feed) {
    const double now = static_cast<double>(UnixSeconds()) * 1000.0;
    for (const nlohmann::json& target : feed["targets"]) {
      if (target["startTime"].get<double>() < now && now < target["endTime"].get<double>()) {
        return {target["targetName"], ServerTest::OfferedResponses(target)};
      }
    }
    return {};
  }

  // Posts a vote as the module signs it; the status, or 0 when no answer came.
  static int PostVote(const ServerProcess& instance, const Fan& fan, const std::string& response,
                      const std::string& target, std::int64_t ts) {
    const std::string stamp = std::to_string(ts);
    const std::string sign = RequestSignature(
        {fan.userName, fan.email, fan.userId, response, target}, GameSecret, stamp);
    auto result =
        ClientOf(instance).Post("/game/argame2/score?ts=" + stamp + "&sign=" + sign,
                                ServerTest::VoteBody(fan, response, target), "application/json");
    return result ? result->status : 0;
  }

  static int Admin(const ServerProcess& instance, const std::string& path) {
    auto result = ClientOf(instance).Post(
        path, httplib::Headers{{"Authorization", std::string("Bearer ") + AdminToken}}, "",
        "application/json");
    return result ? result->status : 0;
  }

  TempFolder folder;
  touchline::testing::PostgresCluster* cluster = nullptr;
  std::string database;
  std::filesystem::path secretsFile;
  std::vector<std::unique_ptr<ServerProcess>> instances;
  std::vector<std::string> logs;
};

TEST_F(InstancesTest, InstancesShareSecretsTokenScenarioAndWhatEachOneWrites) {
  ServerProcess& first = StartInstance();
  ServerProcess& second = StartInstance();
  ASSERT_TRUE(first.Serving() && second.Serving());
  // One scenario for the database: the second instance serves the first one's times.
  const nlohmann::json feed = Feed(first);
  ASSERT_FALSE(feed.empty());
  EXPECT_EQ(Times(Feed(second)), Times(feed));

  const auto live = LiveMatch(feed);
  const std::string target = live.first;
  const std::vector<std::string> offered = live.second;
  ASSERT_FALSE(offered.empty());
  Fan fan;
  ASSERT_EQ(PostVote(first, fan, offered[0], target, UnixSeconds()), 200);
  const int before = ServerTest::Votes(feed, target, offered[0]);
  EXPECT_TRUE(Eventually(
      [&] { return ServerTest::Votes(Feed(second), target, offered[0]) == before + 1; }));
  // The replay rule across instances: an older signed vote cannot undo the later one.
  EXPECT_EQ(PostVote(second, fan, offered[1], target, UnixSeconds() - 5), 409);

  // The token of the environment opens the admin routes of every instance; a match started
  // through one is started for all.
  ASSERT_EQ(Admin(second, "/admin/matches/match-08/start"), 200);
  EXPECT_TRUE(Eventually([&] {
    const nlohmann::json seen = Feed(first);
    for (const nlohmann::json& each : seen["targets"]) {
      if (each["targetName"] == "match-08") {
        return each["startTime"].get<double>() < static_cast<double>(UnixSeconds()) * 1000.0;
      }
    }
    return false;
  }));
}

// Fans vote through three instances; one is killed mid-run. Every vote an instance
// acknowledged is stored once, and a fan whose answer never came simply votes again
// elsewhere with the same request.
TEST_F(InstancesTest, TwoThousandFansVoteThroughThreeInstancesOneKilledMidRun) {
  constexpr int Fans = 2000;
  constexpr int Threads = 16;
  constexpr int KillAfter = 700;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(StartInstance().Serving());
  const auto live = LiveMatch(Feed(*instances[0]));
  const std::string target = live.first;
  const std::vector<std::string> offered = live.second;
  ASSERT_FALSE(offered.empty());

  struct Acknowledged {
    std::string response;
    int posts = 0;
  };
  std::vector<Acknowledged> acknowledged(Fans);
  std::atomic<int> done{0};
  std::atomic<bool> killed{false};
  std::mutex killing;
  const std::int64_t ts = UnixSeconds();
  auto fanOf = [](int i) {
    return Fan{"Fan " + std::to_string(i), "fan-" + std::to_string(i) + "@fans.invalid",
               "fan-" + std::to_string(i)};
  };
  auto vote = [&](int i, const std::string& response, std::int64_t signedAt) {
    // The fan's own instance first, then the next ones; an instance that is gone answers
    // nothing.
    for (int attempt = 0; attempt < 30; ++attempt) {
      const ServerProcess& instance = *instances[static_cast<std::size_t>((i + attempt) % 3)];
      if (instance.Serving() && PostVote(instance, fanOf(i), response, target, signedAt) == 200) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::thread> clients;
  for (int t = 0; t < Threads; ++t) {
    clients.emplace_back([&, t] {
      for (int i = t; i < Fans; i += Threads) {
        const std::string& response = offered[static_cast<std::size_t>(i) % offered.size()];
        if (!vote(i, response, ts)) continue;
        acknowledged[static_cast<std::size_t>(i)] = {response, 1};
        // Every fifth changes their mind a second later.
        if (i % 5 == 0) {
          const std::string& other = offered[static_cast<std::size_t>(i + 1) % offered.size()];
          if (vote(i, other, ts + 1)) acknowledged[static_cast<std::size_t>(i)] = {other, 2};
        }
        if (++done >= KillAfter && !killed) {
          std::lock_guard lock(killing);
          if (!killed.exchange(true)) instances[2]->Stop(SIGKILL);
        }
      }
    });
  }
  for (std::thread& client : clients) client.join();
  ASSERT_TRUE(killed);

  Store store(database);
  std::map<std::string, std::string> stored;
  for (const StoredVote& each : store.AllVotes()) {
    if (each.targetName == target) stored[each.sessionId] = each.response;
  }
  int lost = 0;
  int unanswered = 0;
  for (int i = 0; i < Fans; ++i) {
    const Acknowledged& fan = acknowledged[static_cast<std::size_t>(i)];
    if (fan.posts == 0) {
      ++unanswered;
      continue;
    }
    auto found = stored.find(fanOf(i).userId);
    if (found == stored.end() || found->second != fan.response) ++lost;
  }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(unanswered, 0) << "the surviving instances kept answering";
  // Nothing doubled: the kept counts are the stored votes, and the feed of each survivor
  // shows them over the scenario's own.
  VoteCounts counted;
  for (const StoredVote& each : store.AllVotes()) ++counted[each.targetName][each.response];
  EXPECT_EQ(store.CountVotes(), counted);
  const std::optional<ScenarioTarget> scenario = store.FindTarget(target);
  ASSERT_TRUE(scenario);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(Eventually([&] {
      const nlohmann::json feed = Feed(*instances[i]);
      return std::all_of(scenario->responses.begin(), scenario->responses.end(),
                         [&](const ScenarioResponse& r) {
                           return ServerTest::Votes(feed, target, r.response) ==
                                  r.seedVotes + counted[target][r.response];
                         });
    })) << "instance "
        << i;
  }
}

TEST_F(InstancesTest, ARestartedDatabaseAnswers503WhileDownAndInstancesRecoverByThemselves) {
  ServerProcess& instance = StartInstance();
  ASSERT_TRUE(instance.Serving());
  const auto live = LiveMatch(Feed(instance));
  const std::string target = live.first;
  const std::vector<std::string> offered = live.second;
  ASSERT_FALSE(offered.empty());
  Fan fan;
  ASSERT_EQ(PostVote(instance, fan, offered[0], target, UnixSeconds()), 200);

  cluster->Stop();
  EXPECT_EQ(PostVote(instance, fan, offered[1], target, UnixSeconds()), 503);
  EXPECT_TRUE(Eventually([&] {
    auto result = ClientOf(instance).Get("/game/argame2/scores/leaderboard/Overall");
    return result && result->status == 503;
  }));
  std::string error;
  ASSERT_TRUE(cluster->Start(&error)) << error;

  EXPECT_TRUE(Eventually(
      [&] { return PostVote(instance, fan, offered[1], target, UnixSeconds()) == 200; }));
  auto leaderboard = ClientOf(instance).Get("/game/argame2/scores/leaderboard/Overall");
  ASSERT_TRUE(leaderboard);
  EXPECT_EQ(leaderboard->status, 200);
  EXPECT_EQ(Store(database).VoteOf(target, fan.userId)->response, offered[1]);
}

}  // namespace
}  // namespace touchline::server::testing
