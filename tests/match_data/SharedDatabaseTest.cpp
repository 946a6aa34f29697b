// The module against two server instances on one PostgreSQL database, its requests taken by
// each in turn as a load balancer would: the votes it posts through either are the counts
// that the feed of either shows.

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <thread>

#include "module/match/data/TargetStatus.h"
#include "module/match/ui/VotePost.h"
#include "server/ReferenceServer.h"
#include "server/Store.h"
#include "tests/match_data/MatchDataFixture.h"
#include "tests/support/PostgresCluster.h"

namespace touchline {
namespace {

// Limits each single wait, not the whole test: the last loop waits up to this long once per
// instance.
constexpr std::chrono::seconds Bound{60};

// Hands the requests of each path to the instances in turn.
class AlternatingProxy {
 public:
  // The handlers go in and the port is bound before the thread starts, so Url() is valid as soon
  // as the constructor returns. The wait for is_running matters for a test that ends early: a
  // stop() before the listener runs would have no effect, and the join after it would hang.
  AlternatingProxy() {
    auto forward = [this](const httplib::Request& request, httplib::Response& response) {
      Forward(request, response);
    };
    // One request per connection, so that stopping waits for no idle client.
    proxy.set_keep_alive_max_count(1);
    proxy.Get(".*", forward);
    proxy.Post(".*", forward);
    port = proxy.bind_to_any_port("127.0.0.1");
    listener = std::thread([this] { proxy.listen_after_bind(); });
    while (!proxy.is_running()) std::this_thread::yield();
  }
  // stop() makes the listen call return, and only then can the join end. The thread has to be
  // joined here, because destroying a joinable std::thread ends the program.
  ~AlternatingProxy() {
    proxy.stop();
    listener.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
  // The turn counters are kept when the list changes, so a path goes on at its old turn modulo the
  // new size; with one instance that is 0 for any turn. The list must not be empty once requests
  // come, since Forward divides by its size.
  void SetInstances(std::vector<int> ports) {
    std::lock_guard lock(mutex);
    instances = std::move(ports);
  }
  // How many requests of `path` each instance has had.
  std::vector<int> Served(const std::string& path) {
    std::lock_guard lock(mutex);
    // Nothing is recorded per instance: the split is worked out again from the path's turn count.
    // Five turns over two instances give {3, 2}, six give {3, 3}. That is true only while the list
    // is the one the requests were taken with, so ask before SetInstances changes it. A request
    // counts when it is taken, even if its forwarding fails.
    std::vector<int> served(instances.size());
    for (int turn = 0; turn < turns[path]; ++turn)
      ++served[static_cast<std::size_t>(turn) % served.size()];
    return served;
  }

 private:
  void Forward(const httplib::Request& request, httplib::Response& response) {
    int instance = 0;
    {
      // The lock covers just the choice of the instance and is gone before the request is
      // forwarded, so a slow instance does not hold up requests to the other.
      std::lock_guard lock(mutex);
      // The path without its query is the key, so each path alternates by itself: its first
      // request goes to instance 0, the second to 1, the third to 0 again.
      instance = instances.at(static_cast<std::size_t>(turns[request.path]++) % instances.size());
    }
    httplib::Client client("127.0.0.1", instance);
    client.set_read_timeout(30);
    // Just GET and POST are routed here, so whatever is not a POST is a GET. The target carries
    // the query along; of the headers only the content type is passed on.
    httplib::Result result =
        request.method == "POST"
            ? client.Post(request.target, request.body, request.get_header_value("Content-Type"))
            : client.Get(request.target);
    // An instance that gives no answer becomes a 502, so the module sees a failed request.
    if (!result) {
      response.status = 502;
      return;
    }
    response.status = result->status;
    response.set_content(result->body, result->get_header_value("Content-Type"));
  }

  httplib::Server proxy;
  int port = 0;
  std::thread listener;
  std::mutex mutex;
  std::vector<int> instances;
  std::map<std::string, int> turns;
};

class SharedDatabaseTest : public testing::MatchDataFixture {
 protected:
  void SetUp() override {
    TOUCHLINE_POSTGRES_OR_SKIP(cluster);
    database = cluster->NewDatabase();
    std::vector<int> ports;
    for (int i = 0; i < 2; ++i) {
      server::ServerOptions options;
      options.dataDir = serverFolder.Path() / ("instance-" + std::to_string(i));
      options.database = database;
      options.publicUrl = proxy.Url();
      // Both instances get the same secrets, because the module is given those of instance 0 while
      // its requests reach either. The data folder is the one option that differs between the two.
      options.secrets = server::Secrets{"game-secret-0123456789-0123456789-abcdef",
                                        "season-secret-0123456789-0123456789-abcd"};
      options.adminToken = "admin-token-0123456789";
      std::string error;
      instances.push_back(server::ReferenceServer::Start(options, &error));
      ASSERT_TRUE(instances.back()) << error;
      ports.push_back(instances.back()->Port());
    }
    // The proxy knows the instances before the scene is built, so the module's first request
    // already finds one.
    proxy.SetInstances(ports);
    settings = Settings::ForServerRoot(proxy.Url());
    settings.gameServerSecret = instances[0]->GetSecrets().gameServerSecret;
    settings.seasonServerSecret = instances[0]->GetSecrets().seasonServerSecret;
    MatchDataFixture::SetUp();
    BuildScene();
    fetcher->MessageReceived.Subscribe(*scene, [this](const std::string&) { ++feeds; });
  }

  // Every count of the module's last feed against the votes stored in the database.
  bool FeedShowsTheStoredVotes() {
    // The votes are read straight from the database through a store of the test's own, so no
    // instance's view of them takes part in the comparison.
    server::Store store(database);
    std::map<std::pair<std::string, std::string>, int> stored;
    for (const server::StoredVote& vote : store.AllVotes()) {
      ++stored[{vote.targetName, vote.response}];
    }
    for (const targets& target : dispatcher->response->targets) {
      const auto scenario = store.FindTarget(std::string(target.targetName));
      if (!scenario) return false;
      for (const responses& answer : target.responses) {
        // A feed count is the scenario's seed votes plus the stored ones: 10 seeded and 3 stored
        // must show as 13. An answer the scenario does not have counts as seeded with 0, and one
        // without stored votes adds 0.
        int seeded = 0;
        for (const server::ScenarioResponse& r : scenario->responses) {
          if (r.response == answer.response) seeded = r.seedVotes;
        }
        if (answer.votes !=
            seeded + stored[{std::string(target.targetName), std::string(answer.response)}]) {
          return false;
        }
      }
    }
    return true;
  }

  // Members are destroyed in reverse order, so the instances go first, then the proxy that
  // forwards to them, then the folder with their data.
  testing::ScratchFolder serverFolder;
  AlternatingProxy proxy;
  std::string database;
  std::vector<std::unique_ptr<server::ReferenceServer>> instances;
  int feeds = 0;
};

TEST_F(SharedDatabaseTest, VotesPostedThroughEitherInstanceAreTheFeedCountsOfEither) {
  ASSERT_TRUE(RunUntil([&] { return feeds == 1; }, Bound));
  const targets* live = nullptr;
  const std::int64_t now = static_cast<std::int64_t>(runtime.GetWallClock().UnixSeconds());
  for (const targets& target : dispatcher->response->targets) {
    // With several matches in progress the last one is taken. The pointer leads into the
    // dispatcher's current response, so it is used only until the scene runs again; the votes
    // below copy the name.
    if (StatusOf(target, now) == TargetStatus::InProgress) live = &target;
  }
  ASSERT_NE(live, nullptr);
  std::vector<std::string> offered;
  for (const responses& answer : live->responses) {
    if (!answer.metaData.playerName.empty() && answer.metaData.playerEnabled) {
      offered.emplace_back(answer.response);
    }
  }
  // The fans alternate between the first two answers: 0, 2 and 4 vote for one, 1, 3 and 5 for the
  // other.
  ASSERT_GE(offered.size(), 2u);

  constexpr int Fans = 6;
  int accepted = 0;
  for (int i = 0; i < Fans; ++i) {
    const std::string id = "fan-of-two-" + std::to_string(i);
    VotePost vote{"Fan " + std::to_string(i),
                  id + "@fans.invalid",
                  id,
                  offered[static_cast<std::size_t>(i) % 2],
                  std::string(live->targetName),
                  true};
    vote.Send(runtime, settings.gameServerUrl, settings.gameServerSecret,
              [&](bool taken) { accepted += taken ? 1 : 0; });
  }
  ASSERT_TRUE(RunUntil([&] { return accepted == Fans; }, Bound));
  // All six posts have the same path and thus share one turn counter, which splits them three and
  // three in whatever order they arrive.
  EXPECT_EQ(proxy.Served("/game/argame2/score"), (std::vector<int>{Fans / 2, Fans / 2}));

  // Then the feed of each instance alone, asked again until it has heard of the other's votes.
  for (const auto& instance : instances) {
    SCOPED_TRACE("instance on port " + std::to_string(instance->Port()));
    proxy.SetInstances({instance->Port()});
    int asked = feeds;
    fetcher->RefreshData();
    EXPECT_TRUE(RunUntil(
        [&] {
          // `asked` is the feed count at the latest request. Until it moves, the dispatcher still
          // holds an older feed, perhaps from the other instance, which must not be compared.
          if (feeds == asked) return false;
          if (FeedShowsTheStoredVotes()) return true;
          asked = feeds;
          fetcher->RefreshData();
          return false;
        },
        Bound));
  }
}

}  // namespace
}  // namespace touchline
