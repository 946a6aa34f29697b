#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;

class CanvasPassTest : public RenderFixture {};

TEST_F(CanvasPassTest, Explore) {
  auto& bg = Panel("bg", nullptr, 0, 0, 1080, 1920);
  Require<platform::Image>(bg).SetColor({0.043f, 0.122f, 0.227f, 1});
  auto& panel = Panel("panel", nullptr, 48, 1200, 984, 500);
  Require<platform::Image>(panel).SetSprite(
      platform::SpriteLibrary::Of(runtime).Get("card_frame_gold"));
  auto& button = Panel("button", nullptr, 240, 200, 600, 120);
  Require<platform::Image>(button).SetSprite(
      platform::SpriteLibrary::Of(runtime).Get("button_gold"));
  auto& label = Element("label", &button, 0, 0, 600, 120);
  auto& t = label.AddComponent<platform::Text>();
  t.SetText("Vote now");
  t.SetFontSize(36);
  t.SetStyle(platform::FontStyle::Bold);
  t.SetColor({0.027f, 0.078f, 0.149f, 1});
  auto& name = Element("name", &panel, 0, 300, 984, 120);
  auto& n = name.AddComponent<platform::Text>();
  n.SetText("Émile Müller-Ødegård");
  n.SetFontSize(64);
  n.SetStyle(platform::FontStyle::Bold);
  auto& body = Element("body", &panel, 48, 40, 888, 240);
  auto& b = body.AddComponent<platform::Text>();
  b.SetText(
      "Pick the player of the match before the final whistle and win prizes from the club shop.");
  b.SetFontSize(36);
  b.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Top);
  auto& ring = Panel("ring", nullptr, 400, 700, 280, 280);
  auto& ri = Require<platform::Image>(ring);
  ri.SetSprite(platform::SpriteLibrary::Of(runtime).Get("circle"));
  ri.SetColor({0.949f, 0.718f, 0.02f, 1});
  ri.SetFillMethod(platform::FillMethod::Radial360);
  ri.SetFillAmount(0.7f);
  const char* icons[] = {"icon_back", "icon_menu", "icon_settings",
                         "icon_lock", "icon_tick", "icon_share"};
  for (int i = 0; i < 6; ++i) {
    auto& ic = Panel(icons[i], nullptr, 60 + i * 160, 1000, 96, 96);
    Require<platform::Image>(ic).SetSprite(platform::SpriteLibrary::Of(runtime).Get(icons[i]));
  }
  auto& crest = Panel("crest", nullptr, 800, 1740, 140, 166);
  Require<platform::Image>(crest).SetSprite(platform::SpriteLibrary::Of(runtime).Get("crest"));
  auto shot = Shot("explore");
  ASSERT_NE(shot, nullptr);
  EXPECT_GT(Renderer().GetRenderer()->Stats().drawCalls, 0);
  std::printf("draw calls %d quads %d\n", Renderer().GetRenderer()->Stats().drawCalls,
              Renderer().GetRenderer()->Stats().quads);
}

}  // namespace
}  // namespace touchline::testing
