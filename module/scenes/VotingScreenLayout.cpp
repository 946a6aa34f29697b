#include "module/scenes/VotingScreenLayout.h"

#include "module/common/Look.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Object;

VotingScreenParts BuildVotingScreen(Object& parent) {
  VotingScreenParts parts;
  platform::CanvasGroup& group = MakePanel(parent, "VotingScreen", Look::Navy);
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  Object& object = group.GetObject();
  VotingScreen& screen = object.AddComponent<VotingScreen>();
  parts.screen = &screen;

  parts.wheel = BuildPlayerWheel(object);
  screen.wheel = &parts.wheel.wheel->GetTransform();
  screen.loadPlayerCarouselCardDataTrigger = parts.wheel.loadZone;

  // The wheel's upper cards pass under the question's band and its lower ones under the snack
  // bar, so only the three cards round the highlight show whole.
  MakeImage(object, "QuestionBand", "", {1080, 162}, {0, 699}, Look::Navy).SetRaycastTarget(false);
  platform::Text& question =
      MakeText(object, "WeekNumber", "", Look::HeadingSize, {984, 140}, {0, 699});
  question.SetStyle(platform::FontStyle::Bold);
  question.SetBestFit(true, Look::BodySize);
  screen.weekNumber = &question;

  platform::Image& barImage = MakeImage(object, "SnackBar", "panel", {984, 160}, {0, -832});
  barImage.SetRaycastTarget(false);
  Object& bar = barImage.GetObject();
  auto& barGroup = bar.AddComponent<platform::CanvasGroup>();
  barGroup.SetAlpha(0);
  barGroup.SetInteractable(false);
  barGroup.SetBlocksRaycasts(false);
  screen.snackbarCG = &barGroup;
  screen.snackBarText = &MakeText(bar, "SnackBarText", "", Look::CaptionSize, {920, 140});

  // The confirmation window stays the last child, above everything else of the screen.
  parts.wheel.confirmationWindow->SetAsLastSibling();
  return parts;
}

}  // namespace touchline::scenes
