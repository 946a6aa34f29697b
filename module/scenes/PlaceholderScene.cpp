#include "module/scenes/PlaceholderScene.h"

#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void BuildPlaceholderScene(platform::Runtime& runtime, const std::string& title,
                           const std::string& message) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background")
      .AddComponent<platform::Image>()
      .SetColor({0.08f, 0.1f, 0.16f, 1});
  MakeText(canvas, "Title", title, 72, {900, 160}, {0, 300});
  MakeText(canvas, "Message", message, 40, {900, 300}, {0, 0});
  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {300, 120}, {0, -800});
  platform::Runtime* rt = &runtime;
  back.Clicked.Subscribe(back, [rt] { rt->RequestQuit(); });
  canvas.AddComponent<BackKeyHandler>().OnBack = [rt] { rt->RequestQuit(); };
}

}  // namespace touchline::scenes
