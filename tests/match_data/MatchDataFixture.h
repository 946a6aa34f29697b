#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/data/LeaderboardPermission.h"
#include "platform/storage/Stores.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {

// A scratch folder removed with the object.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() /
           ("touchline-matchdata-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

// The match game's data components on one object, over stores in a scratch folder. Restart()
// ends the scene and begins a new run of the module: fresh run-wide state, the same stores.
class MatchDataFixture : public RuntimeFixture {
 protected:
  ScratchFolder folder;
  std::shared_ptr<platform::PreferenceStore> preferences;
  std::shared_ptr<platform::SaveStore> saves;
  Settings settings;
  platform::Object* scene = nullptr;
  Config* config = nullptr;
  DataFetcher* fetcher = nullptr;
  DataDispatcher* dispatcher = nullptr;
  LeaderboardPermission* permission = nullptr;

  void SetUp() override {
    std::string error;
    preferences = platform::PreferenceStore::Open(folder.Path() / "stores", &error);
    saves = platform::SaveStore::Open(folder.Path() / "stores", &error);
    ASSERT_TRUE(preferences && saves) << error;
    SetIdentity("Fan", "fan@example.com", "vorn-1");
    InstallContext();
  }

  // A failed case shows what the module logged.
  void TearDown() override {
    if (HasFailure()) {
      for (const auto& line : logged.Lines()) std::cerr << "  log: " << line.message << "\n";
    }
    RuntimeFixture::TearDown();
  }

  void SetIdentity(const std::string& username, const std::string& email,
                   const std::string& vornId) {
    preferences->SetString("username", username);
    preferences->SetString("email", email);
    preferences->SetString("vorn_id", vornId);
  }

  void InstallContext() {
    runtime.GetContext().Get<platform::Stores>() = platform::Stores{preferences, saves};
    runtime.GetContext().Get<Settings>() = settings;
  }

  // The four components as the scene holds them; they start on the next frame.
  void BuildScene() {
    scene = &Make("MatchData");
    config = &scene->AddComponent<Config>();
    fetcher = &scene->AddComponent<DataFetcher>();
    dispatcher = &scene->AddComponent<DataDispatcher>();
    permission = &scene->AddComponent<LeaderboardPermission>();
  }

  void Restart() {
    if (scene) runtime.Destroy(*scene);
    Tick();
    runtime.GetContext().Clear();
    InstallContext();
  }
};

}  // namespace touchline::testing
