#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/HttpClient.h"
#include "server/ReferenceServer.h"
#include "tests/match_data/MatchDataFixture.h"

namespace touchline::testing {

constexpr const char* HistoryPath = "/game/argame2/marrowind/history";
// A fan the server's scenario has votes of, so that history and score have data.
constexpr const char* FanEmail = "fan01@fans.invalid";
constexpr const char* FanId = "fan-01";
// The server answers at most one request per listener thread at a time and keeps idle
// connections for seconds, so a feed's worth of parallel image downloads takes a while.
constexpr std::chrono::seconds ImageBound{60};

// The data components against a reference server of their own on loopback, as one of its
// seeded fans.
class ServedDataFixture : public MatchDataFixture {
 protected:
  ScratchFolder serverFolder;
  platform::Log serverLog;
  platform::LogCapture serverLines{serverLog};
  std::unique_ptr<server::ReferenceServer> server;
  int port = 0;
  int feeds = 0;
  int networkFeeds = 0;
  int histories = 0;

  void SetUp() override {
    StartServer(1);
    MatchDataFixture::SetUp();
    SetIdentity("Fan", FanEmail, FanId);
  }

  void TearDown() override {
    if (HasFailure()) {
      for (const auto& line : serverLines.Lines())
        std::cerr << "  server: " << line.message << "\n";
    }
    MatchDataFixture::TearDown();
  }

  // Restarts keep the port, so that image URLs, the cache's keys, stay the same.
  void StartServer(std::uint32_t seed) {
    server.reset();
    server::ServerOptions options;
    options.dataDir = serverFolder.Path();
    options.seed = seed;
    options.port = port;
    options.log = &serverLog;
    std::string error;
    server = server::ReferenceServer::Start(options, &error);
    ASSERT_TRUE(server) << error;
    port = server->Port();
    settings = Settings::ForServerRoot(server->RootUrl());
    settings.gameServerSecret = server->GetSecrets().gameServerSecret;
    settings.seasonServerSecret = server->GetSecrets().seasonServerSecret;
  }

  void StartScene() {
    BuildScene();
    feeds = 0;
    networkFeeds = 0;
    histories = 0;
    fetcher->MessageReceived.Subscribe(*scene, [this](const std::string&) { ++networkFeeds; });
    dispatcher->TargetDataModelReceived.Subscribe(*scene, [this](const auto&) { ++feeds; });
    dispatcher->UserHistoryModelReceived.Subscribe(*scene, [this](const auto&) { ++histories; });
  }

  // Answered requests whose line starts with `prefix` ("GET /files/img/").
  int Served(std::string_view prefix, std::string_view status = "") const {
    EXPECT_TRUE(server->AwaitLoggedRequests());
    int count = 0;
    for (const auto& line : serverLines.Lines()) {
      if (!line.message.starts_with(prefix)) continue;
      if (status.empty() ||
          line.message.find(" " + std::string(status) + " ") != std::string::npos) {
        ++count;
      }
    }
    return count;
  }

  bool Await(const std::function<bool()>& condition) { return RunUntil(condition, ImageBound); }

  // The network feed is in and nothing is in flight; failed images stay on the downloading
  // list, so that list alone cannot tell.
  bool ImagesSettled() {
    return networkFeeds > 0 && runtime.GetSystem<platform::HttpClient>().ActiveTransfers() == 0;
  }
};

}  // namespace touchline::testing
