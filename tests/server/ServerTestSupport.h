#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "server/ReferenceServer.h"
#include "tests/support/TempFolder.h"

namespace touchline::server::testing {

using touchline::testing::TempFolder;

// A fan as the module would identify one.
struct Fan {
  std::string userName = "Test Fan";
  std::string email = "test.fan@fans.invalid";
  std::string userId = "user-42";
};

// A running server on loopback with "now" fixed, and helpers to talk to it as the module does.
class ServerTest : public ::testing::Test {
 public:
  static constexpr std::int64_t Now = 1'750'000'000;

  void SetUp() override;
  void TearDown() override;
  // Restarts with changed options (the data folder, clock and log stay).
  void Restart(ServerOptions changed);
  ServerOptions BaseOptions();

  httplib::Client Client() const;
  // A GET that waits at most `wait` to connect and then for each read.
  httplib::Result GetWaitingAtMost(const std::string& path, std::chrono::seconds wait) const;
  std::string Ts(std::int64_t offset = 0) const { return std::to_string(Now + offset); }

  nlohmann::json GetJson(const std::string& pathFromRoot);
  nlohmann::json Feed() { return GetJson("/files/targets.json"); }
  nlohmann::json SeasonFeed() { return GetJson("/season/argame2/brindles/questions?v=2"); }
  // The target of the feed in progress at Now, and its first response offered on the wheel.
  nlohmann::json LiveTarget();
  static std::vector<std::string> OfferedResponses(const nlohmann::json& target);
  static int Votes(const nlohmann::json& feed, const std::string& target,
                   const std::string& response);

  static std::string VoteBody(const Fan& fan, const std::string& response,
                              const std::string& target, bool valid = true);
  // Signs with the module's helper over the vote's field order.
  httplib::Result PostVote(const Fan& fan, const std::string& response, const std::string& target,
                           const std::string& base = "/game", std::int64_t tsOffset = 0);
  httplib::Result SignedGet(const std::string& path, const std::string& query,
                            std::initializer_list<std::string_view> fields);
  nlohmann::json History(const Fan& fan);
  httplib::Result Admin(const std::string& method, const std::string& path,
                        const std::string& body = "");

  platform::WallClock clock;
  platform::Log log;
  std::unique_ptr<TempFolder> dataDir;
  std::unique_ptr<ReferenceServer> server;
};

}  // namespace touchline::server::testing
