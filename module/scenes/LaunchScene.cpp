/*
 * Builds the launch scene: a canvas with two hidden overlays and a Back button, then an object
 * with the dispatcher that drives them. The dispatcher gets plain pointers to the overlays and
 * their texts, so these are made first and must live as long as it uses them. The routes in
 * Settings are copied into its list during the build, so Settings must already be in the runtime's
 * context. The Back button and the back key both end in the dispatcher's Back.
 */
#include "module/scenes/LaunchScene.h"

#include "module/common/Settings.h"
#include "module/launch/SceneDispatcher.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void BuildLaunchScene(platform::Runtime& runtime) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background")
      .AddComponent<platform::Image>()
      .SetColor({0.05f, 0.07f, 0.12f, 1});
  MakeText(canvas, "Title", "touchline", 96, {900, 160}, {0, 500});

  platform::CanvasGroup& warning = MakePanel(canvas, "WarningPanel", {0, 0, 0, 0.6f});
  warning.SetAlpha(0);
  platform::Text& errorText = MakeText(warning.GetObject(), "ErrorText", "", 48, {900, 400});

  // The two overlays hide in different ways: the warning panel stays active at alpha 0, while this
  // screen is switched off as a whole object.
  platform::Object& cameraScreen =
      MakePanel(canvas, "CameraErrorScreen", {0, 0, 0, 0.9f}).GetObject();
  platform::Text& cameraText = MakeText(cameraScreen, "CameraErrorText",
                                        SceneDispatcher::CameraPermissionText, 40, {900, 800});
  cameraScreen.SetActive(false);

  // Made after both overlays, so it is drawn above them.
  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {300, 120}, {0, -800});

  platform::Object& host = runtime.CreateObject("SceneDispatcher");
  auto& dispatcher = host.AddComponent<SceneDispatcher>();
  dispatcher.WarningPanel = &warning;
  dispatcher.errorText = &errorText;
  dispatcher.errorScreen = &cameraScreen;
  dispatcher.errorTextCameraScreen = &cameraText;
  for (const SceneRoute& route : runtime.GetContext().Get<Settings>().routes) {
    SceneConfiguration entry;
    entry.scene_id = route.sceneId;
    entry.scene_index = route.sceneIndex;
    entry.CheckCameraPermission = route.checkCameraPermission;
    dispatcher.sceneConfigurations.push_back(entry);
  }
  back.Clicked.Subscribe(dispatcher, [&dispatcher] { dispatcher.Back(); });
  host.AddComponent<BackKeyHandler>().OnBack = [&dispatcher] { dispatcher.Back(); };
}

}  // namespace touchline::scenes
