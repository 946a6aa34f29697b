#pragma once

#include <string>

#include "module/common/Settings.h"
#include "module/facepaint/GameManager.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/bundles/BundleSettings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/launch/LaunchFixture.h"

namespace touchline::testing {

// The module's scenes on real stores, with the bundle cache in the test's data folder, and
// helpers to open the face-paint loader and watch what it shows.
class FacePaintFixture : public LaunchFixture {
 protected:
  using GameManager = Facepaint::GameManager;

  void SetUpModule(const std::string& facePaintUrl) {
    runtime.GetContext().Get<platform::BundleSettings>().cacheFolder = CacheFolder();
    runtime.GetContext().Get<Settings>().routes = Settings::StandardRoutes();
    scenes::RegisterModuleScenes(runtime);
    Preferences().SetString(GameManager::UrlKey, facePaintUrl);
  }
  std::filesystem::path CacheFolder() const { return folder.Path() / "bundles"; }

  // Opens the loader and runs until it has opened the content scene or given up.
  void OpenLoader() {
    runtime.LoadSceneNow(scenes::FacePaintLoader);
    Settle();
  }
  void Settle() {
    ASSERT_TRUE(RunUntil([&] {
      return runtime.ActiveSceneIndex() == scenes::FacePaintContent ||
             Status() == GameManager::ConnectionText;
    }));
    Tick();
  }
  // The host reopens the first scene after the experience, which routes to it again.
  void Reopen() {
    Preferences().SetInt("from_lumo", 1);
    Preferences().SetInt("scene_id",
                         runtime.GetContext().Get<Settings>().RouteNamed("facepaint")->sceneId);
    runtime.LoadSceneNow(scenes::Launch);
    ASSERT_TRUE(RunUntil([&] { return runtime.ActiveSceneIndex() == scenes::FacePaintLoader; }));
    Settle();
  }

  GameManager* Manager() { return GameManager::instance(runtime); }
  std::string Status() const {
    const platform::Object* line = runtime.FindObject("AlertText");
    const auto* text = line != nullptr ? line->GetComponent<platform::Text>() : nullptr;
    return text != nullptr ? text->Value() : std::string();
  }
  bool WarningShown() const {
    const platform::Object* panel = runtime.FindObject("WarningPanel");
    const auto* group = panel != nullptr ? panel->GetComponent<platform::CanvasGroup>() : nullptr;
    return group != nullptr && group->Alpha() == 1 && group->Interactable() &&
           group->BlocksRaycasts();
  }
  int RootsNamed(std::string_view name) const {
    int count = 0;
    for (const platform::Object* root : runtime.RootObjects()) {
      count += root->Name() == name && !root->IsDestroyed() ? 1 : 0;
    }
    return count;
  }
};

}  // namespace touchline::testing
