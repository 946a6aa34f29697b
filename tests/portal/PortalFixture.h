#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "module/common/Settings.h"
#include "module/portal/Config.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/NativeAnalytics.h"
#include "module/portal/PortalMediator.h"
#include "platform/storage/Stores.h"
#include "server/ReferenceServer.h"
#include "tests/match_ui/ImageFixture.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// For the whole suite: the reference server for real pictures and the portal's own document
// (as the match game's image tests use it), and a loopback server answering each path with
// whatever body a test gives it, or holding the answer until the test releases it. Both outlive
// every test's runtime, so pooled connections close before they stop.
class PortalServers : public ImageServer {
 protected:
  static void StartServers() {
    StartServer();
    bodies = std::make_unique<LoopbackServer>();
    bodies->Server().Get(R"(/(.*))", [](const httplib::Request& request, httplib::Response& out) {
      std::unique_lock lock(mutex);
      released.wait(lock, [&] { return held.count(request.path) == 0; });
      auto found = replies.find(request.path);
      if (found == replies.end()) {
        out.status = 404;
        return;
      }
      out.status = found->second.status;
      out.set_content(found->second.body, found->second.contentType);
    });
    ASSERT_TRUE(bodies->Start());
  }
  static void StopServers() {
    ReleaseAll();
    bodies.reset();
    StopServer();
  }

  // The URL at which the loopback server now answers `body`.
  static std::string Serve(const std::string& path, std::string body, int status = 200,
                           std::string contentType = "application/json") {
    std::lock_guard lock(mutex);
    replies[path] = Reply{status, std::move(body), std::move(contentType)};
    return bodies->Url(path);
  }
  // Requests for `path` wait until Release(path) or ReleaseAll(): real I/O held pending for as
  // long as a test needs, however fast or slow the machine.
  static void Hold(const std::string& path) {
    std::lock_guard lock(mutex);
    held.insert(path);
  }
  static void Release(const std::string& path) {
    {
      std::lock_guard lock(mutex);
      held.erase(path);
    }
    released.notify_all();
  }
  static void ReleaseAll() {
    {
      std::lock_guard lock(mutex);
      held.clear();
    }
    released.notify_all();
  }

 private:
  struct Reply {
    int status;
    std::string body;
    std::string contentType;
  };
  static inline std::unique_ptr<LoopbackServer> bodies;
  static inline std::mutex mutex;
  static inline std::map<std::string, Reply> replies;
  static inline std::set<std::string> held;
  static inline std::condition_variable released;
};

// A portal run over stores in a temporary data folder, the settings pointing at the reference
// server. Restart() ends the scene and begins a new run of the module on the same stores.
class PortalFixture : public RuntimeFixture, public PortalServers {
 protected:
  static void SetUpTestSuite() { StartServers(); }
  static void TearDownTestSuite() { StopServers(); }

  TempFolder data;
  std::shared_ptr<platform::PreferenceStore> preferences;
  std::shared_ptr<platform::SaveStore> saves;
  Settings settings;
  platform::Object* scene = nullptr;

  void SetUp() override {
    server->ClearFaults();
    std::string error;
    preferences = platform::PreferenceStore::Open(data.Path(), &error);
    saves = platform::SaveStore::Open(data.Path(), &error);
    ASSERT_TRUE(preferences && saves) << error;
    settings = Settings::ForServerRoot(server->RootUrl());
    InstallContext();
  }

  // A failed case shows what the module logged.
  void TearDown() override {
    if (HasFailure()) {
      for (const auto& line : logged.Lines()) std::cerr << "  log: " << line.message << "\n";
    }
    RuntimeFixture::TearDown();
  }

  void InstallContext() {
    runtime.GetContext().Get<platform::Stores>() = platform::Stores{preferences, saves};
    runtime.GetContext().Get<Settings>() = settings;
  }

  // The portal's data components as the scene holds them, the flow first; they start with the
  // next frame, and the flow asks for the configuration then.
  void BuildData() {
    scene = &Make("Portal");
    scene->AddComponent<ARPortalSubmodule::PortalMediator>();
    scene->AddComponent<ARPortalSubmodule::Config>();
    scene->AddComponent<ARPortalSubmodule::ImageDownloader>();
    scene->AddComponent<ARPortalSubmodule::NativeAnalytics>();
  }

  void Restart() {
    if (scene) runtime.Destroy(*scene);
    scene = nullptr;
    Tick();
    runtime.GetContext().Clear();
    InstallContext();
  }

  ARPortalSubmodule::Config& PortalConfig() {
    return *ARPortalSubmodule::Config::Instance(runtime);
  }
  ARPortalSubmodule::ImageDownloader& Downloader() {
    return *ARPortalSubmodule::ImageDownloader::Instance(runtime);
  }
  ARPortalSubmodule::ImageDownloader::AssetLookup& Assets() {
    return ARPortalSubmodule::ImageDownloader::SeverAssets(runtime);
  }
  std::size_t Lines(std::string_view message) const {
    std::size_t count = 0;
    for (const auto& line : logged.Lines()) count += line.message == message ? 1 : 0;
    return count;
  }
};

}  // namespace touchline::testing
