/*
 * Builds the face paint loading screen, then adds the GameManager once the splash, warning panel
 * and status text are in place. The on-screen button and the device back key share one path, Back,
 * which looks the manager up at each press and quits the app if there is none.
 */
#include "module/scenes/FacePaintLoaderScene.h"

#include <memory>

#include "module/facepaint/GameManager.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

namespace {

// Stands in on the splash image until the bundle's splash arrives.
std::shared_ptr<platform::Sprite> PlainSprite(platform::Color32 colour) {
  // One pixel is enough for a flat colour, since the image stretches it over the screen.
  auto texture = std::make_shared<platform::Texture2D>(1, 1);
  texture->SetPixel(0, 0, colour);
  auto sprite = std::make_shared<platform::Sprite>(std::move(texture));
  sprite->name = "plain";
  return sprite;
}

// Whatever holds the loader when the button is pressed: it outlives this scene.
void Back(platform::Runtime& runtime) {
  if (Facepaint::GameManager* manager = Facepaint::GameManager::instance(runtime)) {
    manager->Back();
  } else {
    runtime.RequestQuit();
  }
}

}  // namespace

void BuildFacePaintLoaderScene(platform::Runtime& runtime) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Palette::Navy);
  MakeFullScreen(canvas, "SplashImage")
      .AddComponent<platform::Image>()
      .SetSprite(PlainSprite(platform::Color32{0x0B, 0x1F, 0x3A, 0xff}));

  platform::CanvasGroup& warning = MakePanel(canvas, "WarningPanel", {0, 0, 0, 0.6f});
  // Hidden by alpha alone, the full-screen panel would still lie over the Back button, so it must
  // also let touches through and take no input.
  warning.SetAlpha(0);
  warning.SetInteractable(false);
  warning.SetBlocksRaycasts(false);
  MakeElement(warning.GetObject(), "Card", {936, 480})
      .AddComponent<platform::Image>()
      .SetColor(Palette::Panel);
  // A strip 16 high centred at 232 covers 224 to 240, the top edge of the card, whose half height
  // is 240.
  MakeElement(warning.GetObject(), "Accent", {936, 16}, {0, 232})
      .AddComponent<platform::Image>()
      .SetColor(Palette::Red);

  platform::Text& status = MakeText(canvas, "AlertText", "", 48, {900, 200}, {0, -560});
  status.SetStyle(platform::FontStyle::Bold);

  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {300, 120}, {0, -800});
  platform::Runtime* rt = &runtime;
  back.Clicked.Subscribe(back, [rt] { Back(*rt); });

  // Created outside the canvas under the name GameManager itself defines, so the manager is not
  // tied to this screen's widgets.
  platform::Object& host = runtime.CreateObject(Facepaint::GameManager::ObjectName);
  host.AddComponent<Facepaint::GameManager>();
  canvas.AddComponent<BackKeyHandler>().OnBack = [rt] { Back(*rt); };
}

}  // namespace touchline::scenes
