#include <gtest/gtest.h>

#include "module/match/ui/GameScreen.h"
#include "tests/portal/PortalFlowFixture.h"

namespace touchline::testing {
namespace {

// What a person sees on each of the flow's panels.
class PortalFlowShotTest : public PortalFlowFixture {};

TEST_F(PortalFlowShotTest, GenerateCaptureReviewAndSavedPanels) {
  OpenToInstructions();
  Tap("NextButton");
  RunFor(0.6);
  Shot("portal-scanning");
  Mediator().generatePortal->ShowScreen.Raise();
  Find<GameScreen>("HintScreen").HideScreen.Raise();
  RunFor(0.6);
  Shot("portal-ready");
  Tap("Generate");
  RunFor(0.6);
  Shot("portal-open");
  Tap("Capture");
  RunFor(0.6);
  Shot("portal-review");
  Tap("SaveButton");
  RunFor(0.4);
  Shot("portal-saved");
}

}  // namespace
}  // namespace touchline::testing
