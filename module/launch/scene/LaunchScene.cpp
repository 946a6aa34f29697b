/*
 * Builds the first scene and connects it to a SceneDispatcher. The widgets come first, because the
 * dispatcher is given plain pointers to them, and its routes are then copied from Settings. The
 * back button and the back key both call the dispatcher's Back.
 */
#include "module/launch/scene/LaunchScene.h"

#include "module/common/Look.h"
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
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Look::Navy);
  MakeImage(canvas, "Crest", "crest", {320, 380}, {0, 600}).SetRaycastTarget(false);
  MakeText(canvas, "Title", "touchline", Look::TitleSize, {900, 120}, {0, 330})
      .SetStyle(platform::FontStyle::Bold);

  platform::CanvasGroup& warning = MakePanel(canvas, "WarningPanel", Look::Veil);
  // Hidden through alpha because the dispatcher reveals it by setting alpha to 1.
  warning.SetAlpha(0);
  MakeImage(warning.GetObject(), "WarningCard", "panel", {984, 480}).SetRaycastTarget(false);
  platform::Text& errorText =
      MakeText(warning.GetObject(), "ErrorText", "", Look::HeadingSize, {900, 400});
  errorText.SetBestFit(true, Look::CaptionSize);

  platform::Object& cameraScreen =
      MakePanel(canvas, "CameraErrorScreen", Look::DeepNavy).GetObject();
  MakeImage(cameraScreen, "CameraErrorCard", "panel", {984, 880}).SetRaycastTarget(false);
  platform::Text& cameraText =
      MakeText(cameraScreen, "CameraErrorText", SceneDispatcher::CameraPermissionText,
               Look::BodySize, {900, 800});
  cameraText.SetBestFit(true, Look::CaptionSize);
  // Switched off once its children are built; OnPermissionError switches it on and off.
  cameraScreen.SetActive(false);

  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {360, 120}, {0, -780});

  platform::Object& host = runtime.CreateObject("SceneDispatcher");
  auto& dispatcher = host.AddComponent<SceneDispatcher>();
  dispatcher.WarningPanel = &warning;
  dispatcher.errorText = &errorText;
  dispatcher.errorScreen = &cameraScreen;
  dispatcher.errorTextCameraScreen = &cameraText;
  // The order of the routes matters: the dispatcher uses the first entry whose id matches.
  for (const SceneRoute& route : runtime.GetContext().Get<Settings>().routes) {
    SceneConfiguration entry;
    entry.scene_id = route.sceneId;
    entry.scene_index = route.sceneIndex;
    entry.CheckCameraPermission = route.checkCameraPermission;
    // The time is left at its default, so each route starts with 2.5 seconds. The dispatcher
    // counts down its own copies and the Settings stay as they were.
    dispatcher.sceneConfigurations.push_back(entry);
  }
  back.Clicked.Subscribe(dispatcher, [&dispatcher] { dispatcher.Back(); });
  // The handler shares the dispatcher's host object, so the captured reference lasts as long as
  // the handler's object does.
  host.AddComponent<BackKeyHandler>().OnBack = [&dispatcher] { dispatcher.Back(); };
}

}  // namespace touchline::scenes
