/*
 * Fills the voting screen with its player wheel, question text and snack bar, and stores the parts
 * in the screen's fields so that the screen can drive them. The wheel gets the space between the
 * question at the top and the snack bar at the bottom. The wheel's parts are returned for the
 * caller to wire further.
 */
#include "module/scenes/VotingScreenLayout.h"

#include "module/common/Look.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;

namespace {
constexpr float QuestionTop = 16;
constexpr float QuestionHeight = 120;
constexpr float SnackBarBottom = 32;
constexpr float SnackBarHeight = 140;
// The wheel starts 16 below the question: 16 + 120 + 16 = 152 from the top.
constexpr float WheelTop = QuestionTop + QuestionHeight + 16;
// Likewise 32 + 140 + 16 = 188 from the bottom, kept free even while the bar is hidden.
constexpr float WheelBottom = SnackBarBottom + SnackBarHeight + 16;
}  // namespace

PlayerWheelParts BuildVotingScreenContent(VotingScreen& screen) {
  Object& object = screen.GetObject();
  PlayerWheelParts wheel = BuildPlayerWheel(object, WheelTop, WheelBottom);
  screen.wheel = &wheel.wheel->GetTransform();
  screen.loadPlayerCarouselCardDataTrigger = wheel.loadZone;

  Object& questionBox =
      MakeAnchored(object, "weekNumber", {0.5f, 1}, {984, QuestionHeight}, {0, -QuestionTop});
  auto& question = questionBox.AddComponent<platform::Text>();
  question.SetFontSize(Look::HeadingSize);
  question.SetStyle(platform::FontStyle::Bold);
  question.SetColor(Look::White);
  question.SetRaycastTarget(false);
  question.SetBestFit(true, Look::BodySize);
  screen.weekNumber = MakeWeak(question);

  Object& bar =
      MakeAnchored(object, "snackbarCG", {0.5f, 0}, {984, SnackBarHeight}, {0, SnackBarBottom});
  MakeImage(bar, "Panel", "panel", {984, SnackBarHeight}).SetRaycastTarget(false);
  auto& barGroup = bar.AddComponent<platform::CanvasGroup>();
  // The bar starts out invisible and lets taps through to whatever lies behind it.
  barGroup.SetAlpha(0);
  barGroup.SetInteractable(false);
  barGroup.SetBlocksRaycasts(false);
  screen.snackbarCG = MakeWeak(barGroup);
  screen.snackBarText = MakeWeak(MakeText(bar, "snackBarText", "", Look::CaptionSize, {920, 120}));

  // The confirmation window stays the last child, above everything else of the screen.
  wheel.confirmationWindow->SetAsLastSibling();
  return wheel;
}

}  // namespace touchline::scenes
