/*
 * Routes the first scene to an experience by polling the id kept in preferences. Start and each
 * Update read the id afresh and pass it to dispatchSceneTo, which advances the countdown of the
 * matching entry or shows the warning. LoadScene only stores an id, so it takes effect through
 * that same polling. OnEnable first removes what an earlier face-paint visit left alive.
 */
#include "module/launch/SceneDispatcher.h"

#include "module/facepaint/GameManager.h"
#include "platform/bundles/AssetBundleManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {
constexpr const char* SceneIdKey = "scene_id";
constexpr const char* FromFacePaintKey = "from_lumo";

// What the face-paint experience keeps alive across scenes is a root object; it may have been
// switched off, which a search for active objects would miss.
void DestroyRootsNamed(platform::Runtime& runtime, std::string_view name) {
  for (platform::Object* root : runtime.RootObjects()) {
    if (root->Name() == name && !root->IsDestroyed()) runtime.Destroy(*root);
  }
}
}  // namespace

// The host writes from its own process while the first scene waits: what it committed since
// the last read is taken in first.
int SceneDispatcher::StoredSceneId() const {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  // -1 stands for no id, with or without a store. It is also the default scene_id of an entry, so
  // a route needs an id of its own or it would match when nothing is stored.
  if (!preferences) return -1;
  preferences->ReloadIfChanged();
  return preferences->GetInt(SceneIdKey, -1);
}

void SceneDispatcher::SetErrorText(const std::string& text) {
  if (errorText) errorText->SetText(text);
}

void SceneDispatcher::OnEnable() {
  if (enabledBefore) return;
  enabledBefore = true;
  SetErrorText(LoadingText);
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (!preferences || preferences->GetInt(FromFacePaintKey, -1) != 1) return;
  // Cleared so that one return from face paint causes one cleanup.
  preferences->SetInt(FromFacePaintKey, -1);
  DestroyRootsNamed(GetRuntime(), platform::AssetBundleManager::ObjectName);
  // A GameManager left over would still hold the singleton, and the one created on the next visit
  // would destroy itself as a duplicate.
  DestroyRootsNamed(GetRuntime(), Facepaint::GameManager::ObjectName);
}

void SceneDispatcher::Start() {
  sceneId = StoredSceneId();
  for (const SceneConfiguration& entry : sceneConfigurations) {
    if (entry.scene_id == sceneId) {
      // Taken from the first match, the same entry that dispatchSceneTo picks when ids repeat.
      checkCameraPermission = entry.CheckCameraPermission;
      break;
    }
  }
  dispatchSceneTo(StoredSceneId());
}

void SceneDispatcher::Update() {
  dispatchSceneTo(StoredSceneId());
}

void SceneDispatcher::dispatchSceneTo(int id) {
  for (SceneConfiguration& entry : sceneConfigurations) {
    if (entry.scene_id == id) {
      // The loop variable is a reference because the step counts down the entry's own time; on a
      // copy the countdown would never advance.
      entry.DispatchSceneTo(GetRuntime());
      return;
    }
  }
  SetErrorText(LoadingText);
  if (WarningPanel) WarningPanel->SetAlpha(1);
  // The optional starts empty and so differs even from -1, which lets a missing id be warned about
  // too.
  if (warnedId != id) {
    warnedId = id;
    std::string known;
    for (const SceneConfiguration& entry : sceneConfigurations) {
      known += (known.empty() ? "" : ", ") + std::to_string(entry.scene_id);
    }
    GetLog().Warning("[SceneDispatcher] no route for scene_id " + std::to_string(id) +
                     " (routes: " + (known.empty() ? "none" : known) +
                     "); waiting for the host to write one");
  }
}

void SceneDispatcher::LoadScene(int sceneID) {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (preferences) preferences->SetInt(SceneIdKey, sceneID);
}

void SceneDispatcher::Back() {
  GetRuntime().ReleaseUnreferencedAssets();
  GetRuntime().CollectGarbage();
  Quit();
}

void SceneDispatcher::Quit() {
  GetRuntime().RequestQuit();
}

void SceneDispatcher::exitLumo() {
  GetRuntime().RequestQuit();
}

void SceneDispatcher::OnPermissionError(bool setActive) {
  SetErrorText(CameraPermissionText);
  if (errorScreen) errorScreen->SetActive(setActive);
}

}  // namespace touchline
