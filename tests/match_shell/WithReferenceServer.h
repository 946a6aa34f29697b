#pragma once

#include <memory>
#include <string>

#include "module/common/Settings.h"
#include "platform/runtime/Log.h"
#include "server/ReferenceServer.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// A scene fixture (one with `settings`, `runtime` and SetUp) run against the reference server
// on loopback: the server with its own folder and log, the settings pointed at it with its
// secrets, and the system time, around which it places its matches and by which it checks
// signatures.
template <class Fixture>
class WithReferenceServer : public Fixture {
 protected:
  TempFolder serverFolder;
  platform::Log serverLog;
  platform::LogCapture serverLines{serverLog};
  std::unique_ptr<server::ReferenceServer> server;

  void SetUp() override {
    Fixture::SetUp();
    server::ServerOptions options;
    options.dataDir = serverFolder.Path();
    options.log = &serverLog;
    std::string error;
    server = server::ReferenceServer::Start(options, &error);
    ASSERT_TRUE(server) << error;
    this->settings = Settings::ForServerRoot(server->RootUrl());
    this->settings.gameServerSecret = server->GetSecrets().gameServerSecret;
    this->settings.seasonServerSecret = server->GetSecrets().seasonServerSecret;
    this->runtime.GetWallClock().UseSystemTime();
  }
};

}  // namespace touchline::testing
