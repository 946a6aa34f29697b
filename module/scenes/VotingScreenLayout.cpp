#include "module/scenes/VotingScreenLayout.h"

#include "module/match/ui/Carousel.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Color;
using platform::Object;

namespace {
constexpr Color Navy{0x0b / 255.0f, 0x1f / 255.0f, 0x3a / 255.0f, 1};
constexpr Color Panel{0x13 / 255.0f, 0x2c / 255.0f, 0x52 / 255.0f, 1};
}  // namespace

VotingScreenParts BuildVotingScreen(Object& parent) {
  VotingScreenParts parts;
  platform::CanvasGroup& group = MakePanel(parent, "VotingScreen", Navy);
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  Object& object = group.GetObject();
  VotingScreen& screen = object.AddComponent<VotingScreen>();
  parts.screen = &screen;

  parts.wheel = BuildPlayerWheel(object);
  screen.wheel = &parts.wheel.wheel->GetTransform();
  screen.loadPlayerCarouselCardDataTrigger = parts.wheel.loadZone;

  platform::Text& question = MakeText(object, "WeekNumber", "", 48, {984, 130}, {0, 680});
  question.SetStyle(platform::FontStyle::Bold);
  screen.weekNumber = &question;

  Object& bar = MakeElement(object, "SnackBar", {984, 140}, {0, -842});
  bar.AddComponent<platform::Image>().SetColor(Panel);
  auto& barGroup = bar.AddComponent<platform::CanvasGroup>();
  barGroup.SetAlpha(0);
  barGroup.SetInteractable(false);
  barGroup.SetBlocksRaycasts(false);
  screen.snackbarCG = &barGroup;
  screen.snackBarText = &MakeText(bar, "SnackBarText", "", 32, {920, 120});

  // The confirmation window stays the last child, above everything else of the screen.
  parts.wheel.confirmationWindow->SetAsLastSibling();
  return parts;
}

}  // namespace touchline::scenes
