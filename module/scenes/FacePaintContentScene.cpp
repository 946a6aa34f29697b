/*
 * Builds the face paint content screen: full-screen backdrop and splash, a team picker at the
 * bottom and a header at the top. The ContentScreen component receives the widgets and colours and
 * does the work from there. The header's button is handed to it, and the back key calls its
 * OnClickBack.
 */
#include "module/scenes/FacePaintContentScene.h"

#include <array>

#include "module/facepaint/ContentScreen.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

namespace {

// The id identifies the team to ContentScreen and names the button's object; the label is just the
// text shown.
struct Team {
  const char* id;
  const char* label;
};
constexpr std::array<Team, 3> Teams{
    {{"first-team", "MEN"}, {"women", "WOMEN"}, {"academy", "ACADEMY"}}};

constexpr platform::Vector2 TeamButtonSize{300, 120};
constexpr float TeamGap = 24;

}  // namespace

void BuildFacePaintContentScene(platform::Runtime& runtime) {
  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Palette::Navy);
  auto& splash = MakeFullScreen(canvas, "SplashImage").AddComponent<platform::Image>();
  splash.SetColor(Palette::Navy);

  // Spans -960 to -600 vertically, and the header 780 to 960, so the two sit flush with the ends
  // of a layout 1920 high.
  platform::Object& picker = MakeElement(canvas, "TeamPicker", {1080, 360}, {0, -780});
  picker.AddComponent<platform::Image>().SetColor(Palette::DeepNavy.WithAlpha(0.9f));
  MakeText(picker, "Title", "PICK YOUR TEAM", 48, {984, 72}, {0, 108})
      .SetStyle(platform::FontStyle::Bold);

  auto& screen = canvas.AddComponent<Facepaint::ContentScreen>();
  screen.splashImage = &splash;
  screen.chosenColor = Palette::Gold;
  screen.chosenTextColor = Palette::DeepNavy;
  screen.idleColor = Palette::Panel;
  screen.idleTextColor = Palette::White;
  // The row is 3 * 300 + 2 * 24 = 948 wide, which centres the buttons at x = -324, 0 and 324.
  const float rowWidth = Teams.size() * TeamButtonSize.x + (Teams.size() - 1) * TeamGap;
  for (std::size_t i = 0; i < Teams.size(); ++i) {
    const float x =
        -rowWidth / 2 + TeamButtonSize.x / 2 + static_cast<float>(i) * (TeamButtonSize.x + TeamGap);
    platform::Button& button = MakeButton(picker, std::string("Team-") + Teams[i].id,
                                          Teams[i].label, TeamButtonSize, {x, -36});
    // The Label child is looked up by name and used at once, so MakeButton has to create it under
    // that name.
    screen.teamButtons.push_back(
        {Teams[i].id, &button, button.GetObject().GetComponent<platform::Image>(),
         button.GetObject().Find("Label")->GetComponent<platform::Text>()});
  }

  platform::Object& header = MakeElement(canvas, "Header", {1080, 180}, {0, 870});
  header.AddComponent<platform::Image>().SetColor(Palette::DeepNavy);
  MakeText(header, "Title", "FACE PAINT", 48, {600, 72}).SetStyle(platform::FontStyle::Bold);
  screen.backButton = &MakeButton(header, "BackButton", "Back", {200, 120}, {-392, 0});

  canvas.AddComponent<BackKeyHandler>().OnBack = [&screen] { screen.OnClickBack(); };
}

}  // namespace touchline::scenes
