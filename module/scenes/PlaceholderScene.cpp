/*
 * Builds a plain canvas of a background, two texts and a button, and sends both the button and the
 * back key to the runtime's quit request.
 */
#include "module/scenes/PlaceholderScene.h"

#include "module/common/Look.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void BuildPlaceholderScene(platform::Runtime& runtime, const std::string& title,
                           const std::string& message) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Look::Navy);
  MakeText(canvas, "Title", title, Look::TitleSize, {984, 160}, {0, 300})
      .SetStyle(platform::FontStyle::Bold);
  MakeText(canvas, "Message", message, Look::BodySize, {984, 300}, {0, 0}).SetColor(Look::Muted);
  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {360, 120}, {0, -780});
  // The handlers run after this function has returned, so they copy this pointer; the runtime must
  // outlive the canvas.
  platform::Runtime* rt = &runtime;
  back.Clicked.Subscribe(back, [rt] { rt->RequestQuit(); });
  canvas.AddComponent<BackKeyHandler>().OnBack = [rt] { rt->RequestQuit(); };
}

}  // namespace touchline::scenes
