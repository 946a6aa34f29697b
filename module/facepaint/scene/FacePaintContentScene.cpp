/*
 * Assembles the team picker screen and hands its widgets to a ContentScreen, which gets plain
 * pointers to the splash image, the back button and each team's button, pill and label. The Teams
 * table drives the row: its size sets the width and its ids go to the screen with the buttons. The
 * header's back button and the back key are both connected to that same screen.
 */
#include "module/facepaint/scene/FacePaintContentScene.h"

#include <array>

#include "module/common/Look.h"
#include "module/facepaint/ContentScreen.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

namespace {

struct Team {
  const char* id;
  const char* label;
};
constexpr std::array<Team, 3> Teams{
    {{"first-team", "MEN"}, {"women", "WOMEN"}, {"academy", "ACADEMY"}}};

constexpr platform::Vector2 TeamButtonSize{296, Look::ButtonHeight};
constexpr float TeamGap = 24;
constexpr float PickerHeight = 360;

}  // namespace

void BuildFacePaintContentScene(platform::Runtime& runtime) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Look::Navy);
  auto& splash = MakeFullScreen(canvas, "SplashImage").AddComponent<platform::Image>();
  splash.SetColor(Look::Navy);

  // Pinned to the bottom edge, whatever the screen's shape.
  platform::Object& picker = MakeElement(canvas, "TeamPicker", {0, PickerHeight});
  auto* place = picker.GetComponent<platform::RectTransform>();
  // The horizontal anchors run from 0 to 1, so the picker takes its width from the canvas and the
  // zero width given above adds nothing.
  place->SetAnchors({0, 0}, {1, 0});
  place->SetPivot({0.5f, 0});
  place->SetAnchoredPosition({0, 0});
  picker.AddComponent<platform::Image>().SetColor(Look::DeepNavy.WithAlpha(0.92f));
  MakeText(picker, "Title", "PICK YOUR TEAM", Look::HeadingSize, {984, 72}, {0, 96})
      .SetStyle(platform::FontStyle::Bold);

  auto& screen = canvas.AddComponent<Facepaint::ContentScreen>();
  screen.splashImage = &splash;
  screen.chosenColor = Look::Gold;
  screen.chosenTextColor = Look::DeepNavy;
  screen.idleColor = Look::Panel;
  screen.idleTextColor = Look::White;
  // Three buttons of 296 and two gaps of 24 make 936.
  const float rowWidth = Teams.size() * TeamButtonSize.x + (Teams.size() - 1) * TeamGap;
  for (std::size_t i = 0; i < Teams.size(); ++i) {
    // Button centres, measured from the middle of the row: the first is at -468 + 148 = -320, and
    // steps of 320 put the others at 0 and 320.
    const float x =
        -rowWidth / 2 + TeamButtonSize.x / 2 + static_cast<float>(i) * (TeamButtonSize.x + TeamGap);
    platform::Image& pill =
        MakeImage(picker, std::string("Team-") + Teams[i].id, "pill", TeamButtonSize, {x, -48});
    platform::Text& label =
        MakeText(pill.GetObject(), "Label", Teams[i].label, Look::BodySize, TeamButtonSize);
    label.SetStyle(platform::FontStyle::Bold);
    auto& button = pill.GetObject().AddComponent<platform::Button>();
    screen.teamButtons.push_back({Teams[i].id, &button, &pill, &label});
  }

  screen.backButton = &MakeHeaderBar(canvas, "FACE PAINT");
  // The handler sits on the same canvas as the screen it captures by reference, so neither
  // outlives that object.
  canvas.AddComponent<BackKeyHandler>().OnBack = [&screen] { screen.OnClickBack(); };
}

}  // namespace touchline::scenes
