/*
 * Loads the face-paint bundle and moves on to the content scene. Awake settles the screen ratio,
 * claims the singleton, finds the loader scene's panel and text, and starts Run, which awaits
 * Initialize and then Download. Download needs the manifest that Initialize brings, and ends in
 * ShowSplash, which puts the picture up and opens the next scene. The failures reported on the way
 * put ConnectionText on the status line, some raising the warning panel too. Scene objects and the
 * bundle manager are held weakly, because this object can outlive them.
 */
#include "module/facepaint/GameManager.h"

#include "module/common/AspectRatio.h"
#include "platform/bundles/AssetBundleManager.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::Facepaint {

namespace {
constexpr const char* SplashImageName = "SplashImage";
constexpr const char* TabletRatio = "3:4";
}  // namespace

void GameManager::Awake() {
  platform::Runtime& runtime = GetRuntime();
  const platform::Screen screen = runtime.GetScreen();
  const std::optional<AspectRatio> ratio = AspectRatio::GetAspectRatio(screen.width, screen.height);
  // An unrecognised screen shape leaves this empty, which differs from "3:4" and so selects the
  // mobile splash.
  aspectRatio = ratio ? ratio->ToString() : std::string();
  GetLog().Info("Aspect ratio: " + aspectRatio);

  // A second instance leaves before it can persist or start a download; the flag keeps its
  // OnDestroy out of the log.
  if (!IsInstance()) {
    duplicate = true;
    runtime.Destroy(GetObject());
    return;
  }
  runtime.DontDestroyOnLoad(GetObject());
  // A name that is not found gives an empty reference, on which ShowWarningPanel and SetStatus do
  // nothing.
  auto find = [&runtime](const char* name) {
    platform::Object* found = runtime.FindObject(name);
    return found != nullptr ? platform::MakeWeak(*found) : platform::WeakRef<platform::Object>();
  };
  WarningPanel = find("WarningPanel");
  AlertText = find("AlertText");
  // SetStatus writes through AlertText, so the lookup has to come first.
  SetStatus(LoadingText);

  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  assetDownloadURL = preferences ? preferences->GetString(UrlKey, "") : std::string();
  if (assetDownloadURL.empty()) {
    GetLog().Error("facepaint_url is not set");
    ShowWarningPanel();
    ReportError();
    return;
  }
  StartTask(Run());
}

void GameManager::OnDestroy() {
  if (!duplicate) GetLog().Info("[GameManager] destroyed");
}

// The bundle manager lives on an object of its own that may go while this task waits.
platform::Task GameManager::Run() {
  const auto bundles = platform::MakeWeak(platform::AssetBundleManager::Obtain(GetRuntime()));
  co_await Initialize(bundles);
  co_await Download(bundles);
}

platform::Task GameManager::Initialize(platform::WeakRef<platform::AssetBundleManager> bundles) {
  platform::AssetBundleManager* manager = bundles.Get();
  // Ends without a report, since Download makes the same check next and reports it.
  if (manager == nullptr) co_return;
  manager->SetBaseDownloadingURL(assetDownloadURL);
  co_await platform::WaitFor(manager->Initialize());
}

platform::Task GameManager::Download(platform::WeakRef<platform::AssetBundleManager> bundles) {
  platform::AssetBundleManager* manager = bundles.Get();
  if (manager == nullptr || manager->Manifest() == nullptr) {
    GetLog().Error("Manifest Error");
    ShowWarningPanel();
    ReportError();
    co_return;
  }
  while (!manager->CacheReady()) {
    // The manager may go during any of these frames, so the raw pointer is fetched anew after each
    // wait.
    co_await platform::NextFrame();
    if ((manager = bundles.Get()) == nullptr) co_return;
  }

  const std::optional<platform::BundleHash> hash =
      manager->Manifest()->GetAssetBundleHash(assetBundleName);
  if (!hash) {
    GetLog().Error("Error: the manifest does not list " + assetBundleName);
    ReportError();
    co_return;
  }
  // No separator is put after the base URL, so the stored value has to end in one: "base/" and
  // folder "X" give "base/X/facepaintbundle".
  const std::string url = assetDownloadURL + manager->PlatformFolder() + "/" + assetBundleName;
  // The shared pointer keeps the result readable after the wait even if the manager is gone.
  std::shared_ptr<const platform::BundleRequest> request = manager->LoadBundle(url, *hash);
  co_await platform::WaitFor(request);
  if (!request->Succeeded()) {
    GetLog().Error("Error: " + request->error);
    ReportError();
    co_return;
  }
  asset_bundle = request->bundle;
  if (!reloadedAssets) ShowSplash();
}

void GameManager::ShowSplash() {
  platform::Runtime& runtime = GetRuntime();
  const char* path = aspectRatio == TabletRatio ? TabletSplash : MobileSplash;
  _splash = asset_bundle ? asset_bundle->LoadSprite(path) : nullptr;
  // LoadNextScene adds one to the active index, so it leads from 1 to the content at 2; started
  // from another scene it would open the wrong one.
  if (_splash && runtime.ActiveSceneIndex() == LoaderSceneIndex) {
    runtime.GetAssets().Add(_splash);
    platform::Object* splashObject = runtime.FindObject(SplashImageName);
    platform::Image* image =
        splashObject != nullptr ? splashObject->GetComponent<platform::Image>() : nullptr;
    // A missing image costs only the picture: the next scene still opens.
    if (image != nullptr) {
      image->SetSprite(_splash);
    } else {
      GetLog().Warning("[GameManager] the scene has no SplashImage to show the splash on");
    }
    // The cover's word lifts with it: the splash is shown alone until the content opens.
    SetStatus("");
    LoadNextScene();
    return;
  }
  GetLog().Error(_splash
                     ? std::string("[GameManager] not in the loader scene: the splash is not shown")
                     : "[GameManager] the bundle has no picture at " + std::string(path));
  ShowWarningPanel();
  ReportError();
}

void GameManager::ShowWarningPanel() {
  platform::Object* panel = WarningPanel.Get();
  auto* group = panel != nullptr ? panel->GetComponent<platform::CanvasGroup>() : nullptr;
  if (group == nullptr) return;
  group->SetAlpha(1);
  group->SetBlocksRaycasts(true);
  group->SetInteractable(true);
}

void GameManager::SetStatus(std::string text) {
  platform::Object* line = AlertText.Get();
  auto* label = line != nullptr ? line->GetComponent<platform::Text>() : nullptr;
  if (label != nullptr) label->SetText(std::move(text));
}

void GameManager::ReportError() {
  SetStatus(ConnectionText);
}

void GameManager::SetTeamID(std::string id) {
  // Logged before the move, which leaves id unspecified.
  GetLog().Info("Setting Team ID: " + id);
  teamID = std::move(id);
}

void GameManager::Back() {
  platform::Runtime& runtime = GetRuntime();
  runtime.ReleaseUnreferencedAssets();
  runtime.CollectGarbage();
  runtime.RequestQuit();
}

void GameManager::LoadNextScene() {
  platform::Runtime& runtime = GetRuntime();
  runtime.LoadScene(runtime.ActiveSceneIndex() + 1);
}

void GameManager::WriteState(platform::StateWriter& writer) const {
  writer.Field("aspectRatio", aspectRatio);
  writer.Field("assetDownloadURL", assetDownloadURL);
  writer.Field("teamID", teamID);
  // Before the download there is no bundle or splash, and their names are written as empty
  // strings.
  writer.Field("bundle", asset_bundle ? asset_bundle->name : std::string());
  writer.Field("splash", _splash ? _splash->name : std::string());
}

}  // namespace touchline::Facepaint
