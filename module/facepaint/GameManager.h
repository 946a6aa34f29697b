#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Object.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class AssetBundle;
class AssetBundleManager;
class Sprite;
}  // namespace touchline::platform

namespace touchline::Facepaint {

// The face-paint loader: reads where the bundles live, loads the platform's manifest, brings
// the experience's bundle through the bundle cache, shows the splash that fits the screen and
// opens the content scene. It outlives its scene so that the content scene can use it; the
// first scene's dispatcher removes it when the host reopens that scene.
class GameManager : public platform::SingletonComponent<GameManager> {
 public:
  static constexpr const char* ObjectName = "GameManager";
  static constexpr const char* UrlKey = "facepaint_url";
  static constexpr const char* LoadingText = "LOADING..";
  static constexpr const char* ConnectionText = "CHECK YOUR CONNECTION\nAND TRY AGAIN.";
  static constexpr const char* TabletSplash = "assets/images/splash/tablet_splash.png";
  static constexpr const char* MobileSplash = "assets/images/splash/mobile_splash.png";
  static constexpr int LoaderSceneIndex = 1;

  static GameManager* instance(platform::Runtime& runtime) { return Instance(runtime); }

  std::string assetBundleName = "facepaintbundle";
  std::string teamID;
  // Objects of the loader scene, found by name; they read as null once that scene is gone.
  platform::WeakRef<platform::Object> AlertText;
  platform::WeakRef<platform::Object> WarningPanel;
  std::shared_ptr<platform::Sprite> _splash;
  std::string aspectRatio;
  std::shared_ptr<platform::AssetBundle> asset_bundle;
  std::string assetDownloadURL;
  bool reloadedAssets = false;
  std::string HashTagText;

  void SetTeamID(std::string id);
  const std::string& GetTeamID() const { return teamID; }
  void ReportError();
  void Back();
  void LoadNextScene();

  std::string_view TypeName() const override { return "GameManager"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Task Run();
  platform::Task Initialize(platform::WeakRef<platform::AssetBundleManager> bundles);
  platform::Task Download(platform::WeakRef<platform::AssetBundleManager> bundles);
  void ShowSplash();
  void ShowWarningPanel();
  void SetStatus(std::string text);

  bool duplicate = false;
};

}  // namespace touchline::Facepaint
