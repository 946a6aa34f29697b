/*
 * Lays out a voting screen's children under its object and hands the pieces back, so the caller
 * can fill in the texts and add more. The wheel takes the space that the heading above and the
 * snack bar below leave free. The screen's references to the wheel, the card loading trigger and
 * the snack bar's group are set on the way.
 */
#include "module/scenes/WheelVotingLayout.h"

#include "module/common/Look.h"
#include "module/match/ui/WheelVotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;

namespace {
constexpr float QuestionHeight = 120;
constexpr float SnackBarBottom = 32;
constexpr float SnackBarHeight = 140;
// 32 + 140 + 16 = 188: the wheel's window ends 16 above the snack bar's upper edge.
constexpr float WheelBottom = SnackBarBottom + SnackBarHeight + 16;
}  // namespace

VotingScreenParts BuildWheelVotingContent(WheelVotingScreen& screen, std::string headingName,
                                          float headingTop) {
  VotingScreenParts parts;
  Object& object = screen.GetObject();
  // With a headingTop of 16 the wheel starts at 16 + 120 + 16 = 152, a gap of 16 below the
  // heading.
  parts.wheel = BuildPlayerWheel(object, headingTop + QuestionHeight + 16, WheelBottom);
  screen.wheel = &parts.wheel.wheel->GetTransform();
  screen.loadPlayerCarouselCardDataTrigger = parts.wheel.loadZone;

  Object& headingBox = MakeAnchored(object, std::move(headingName), AnchorTop,
                                    {984, QuestionHeight}, {0, -headingTop});
  auto& heading = headingBox.AddComponent<platform::Text>();
  heading.SetFontSize(Look::HeadingSize);
  heading.SetStyle(platform::FontStyle::Bold);
  heading.SetColor(Look::White);
  heading.SetRaycastTarget(false);
  heading.SetBestFit(true, Look::BodySize);
  parts.heading = &heading;

  Object& bar =
      MakeAnchored(object, "snackbarCG", {0.5f, 0}, {984, SnackBarHeight}, {0, SnackBarBottom});
  MakeImage(bar, "Panel", "panel", {984, SnackBarHeight}).SetRaycastTarget(false);
  auto& barGroup = bar.AddComponent<platform::CanvasGroup>();
  // Hidden by alpha, with the object left active, so that fading this group is enough to show the
  // bar.
  barGroup.SetAlpha(0);
  barGroup.SetInteractable(false);
  barGroup.SetBlocksRaycasts(false);
  screen.snackbarCG = MakeWeak(barGroup);
  parts.snackBarText = &MakeText(bar, "snackBarText", "", Look::CaptionSize, {920, 120});

  // The confirmation window stays the last child, above everything else of the screen.
  parts.wheel.confirmationWindow->SetAsLastSibling();
  return parts;
}

}  // namespace touchline::scenes
