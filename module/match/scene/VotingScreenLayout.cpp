#include "module/match/scene/VotingScreenLayout.h"

#include "module/common/Look.h"
#include "module/match/scene/MatchScreenKit.h"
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

platform::CanvasGroup& HiddenGroup(Object& object) {
  auto& group = object.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  return group;
}

// Where the wheel stands while the screen has no match to vote on: a panel saying what the next
// match is, or that there is none.
void BuildEmptyState(VotingScreen& screen) {
  constexpr platform::Vector2 PanelSize{984, 560};
  constexpr float TextWidth = PanelSize.x - 2 * Look::Margin;
  Object& panel = MakeAnchored(screen.GetObject(), "emptyState", AnchorCentre, PanelSize, {0, 120});
  PaintArt(panel, "panel", true);
  screen.emptyState = MakeWeak(HiddenGroup(panel));
  const auto line = [&](std::string name, int size, platform::Color colour, bool bold, float height,
                        float top) -> platform::Text& {
    return MakeLine(panel, std::move(name), "", size, colour, bold, AnchorTop, {TextWidth, height},
                    {0, -top});
  };
  screen.emptyCaption =
      MakeWeak(line("emptyCaption", Look::CaptionSize, Look::Gold, true, 48, Look::Margin));
  platform::Text& title = line("emptyTitle", Look::TitleSize, Look::White, true, 96, 112);
  title.AssignText(VotingScreen::NothingToPredictTitle);
  screen.emptyTitle = MakeWeak(title);
  platform::Text& detail = line("emptyDetail", Look::BodySize, Look::Muted, false, 200, 240);
  detail.AssignText(VotingScreen::NothingToPredictDetail);
  screen.emptyDetail = MakeWeak(detail);
}

}  // namespace

PlayerWheelParts BuildVotingScreenContent(VotingScreen& screen) {
  VotingScreenParts parts = BuildWheelVotingContent(screen, "weekNumber");
  screen.weekNumber = MakeWeak(*parts.heading);
  screen.snackBarText = MakeWeak(*parts.snackBarText);
  // Shown once the screen has a target; the button under the highlight cannot be pressed till
  // then.
  screen.wheelArea = MakeWeak(HiddenGroup(*parts.wheel.root));
  BuildEmptyState(screen);
  parts.wheel.confirmationWindow->SetAsLastSibling();
  return parts.wheel;
}

}  // namespace touchline::scenes
