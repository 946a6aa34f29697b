/*
 * Lays out the loader's widgets and then adds the GameManager that drives them. The two meet
 * through object names: GameManager looks for "SplashImage", "WarningPanel" and "AlertText", so
 * renaming one here cuts it off there. The header button and the back key share one Back helper.
 */
#include "module/facepaint/scene/FacePaintLoaderScene.h"

#include <memory>

#include "module/common/Look.h"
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

// Stands in on the splash image until the bundle's splash arrives; the loader only swaps the
// sprite, so the image is untinted from the start.
std::shared_ptr<platform::Sprite> NavySprite() {
  // One pixel is enough for a plain colour; the sprite takes over the texture's ownership.
  auto texture = std::make_shared<platform::Texture2D>(1, 1);
  texture->SetPixel(0, 0, platform::Color32{0x0B, 0x1F, 0x3A, 0xff});
  auto sprite = std::make_shared<platform::Sprite>(std::move(texture));
  sprite->name = "navy";
  return sprite;
}

// Whatever holds the loader when the button is pressed: it outlives this scene.
void Back(platform::Runtime& runtime) {
  if (Facepaint::GameManager* manager = Facepaint::GameManager::instance(runtime)) {
    manager->Back();
  } else {
    // With no GameManager alive there is nothing to clean up first, so the button still leads out.
    runtime.RequestQuit();
  }
}

}  // namespace

void BuildFacePaintLoaderScene(platform::Runtime& runtime) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "SplashImage").AddComponent<platform::Image>().SetSprite(NavySprite());

  platform::CanvasGroup& warning = MakePanel(canvas, "WarningPanel", Look::Veil);
  // All three start off, so the unseen panel takes no touches; GameManager::ShowWarningPanel turns
  // the same three on.
  warning.SetAlpha(0);
  warning.SetInteractable(false);
  warning.SetBlocksRaycasts(false);
  MakeImage(warning.GetObject(), "WarningCard", "panel", {984, 400}).SetRaycastTarget(false);
  MakeImage(warning.GetObject(), "WarningAccent", "", {240, 8}, {0, 168}, Look::Red)
      .SetRaycastTarget(false);

  platform::Text& status = MakeText(canvas, "AlertText", "", Look::HeadingSize, {900, 240});
  status.SetStyle(platform::FontStyle::Bold);

  platform::Button& back = MakeHeaderBar(canvas, "FACE PAINT");
  // The callbacks run after this function has returned, so they carry a copy of the pointer.
  platform::Runtime* rt = &runtime;
  back.Clicked.Subscribe(back, [rt] { Back(*rt); });

  // Created after the panel and the text, because GameManager's Awake looks them up once and does
  // not search again.
  platform::Object& host = runtime.CreateObject(Facepaint::GameManager::ObjectName);
  host.AddComponent<Facepaint::GameManager>();
  canvas.AddComponent<BackKeyHandler>().OnBack = [rt] { Back(*rt); };
}

}  // namespace touchline::scenes
