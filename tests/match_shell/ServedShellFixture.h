#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "module/common/Settings.h"
#include "platform/runtime/Log.h"
#include "server/ReferenceServer.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// A fixture of the match game's scene (`Base`, a ShellFixture or one made from it) whose
// settings point at a reference server of its own on loopback, on the real time: the server
// places its matches around it and checks signatures by it.
template <class Base>
class ServedShellFixture : public Base {
 protected:
  TempFolder serverFolder;
  platform::Log serverLog;
  platform::LogCapture serverLines{serverLog};
  std::unique_ptr<server::ReferenceServer> server;

  void SetUp() override {
    Base::SetUp();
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

  bool Await(const std::function<bool()>& condition) {
    return this->RunUntil(condition, std::chrono::seconds(30));
  }
};

}  // namespace touchline::testing
