// The instruction screen's exit and sponsor, and the loading screen's connection warning.

#include <gtest/gtest.h>

#include "platform/device/LinkOpener.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

// Covers the two layers that can lie over the match game, the first-visit instructions and the
// start-up cover. The instruction tests enter through ReachInstructions, which leaves
// tutorial_complete unset so that the instructions appear over voting. The warning tests only
// start the scene and let simulated time pass, with or without a configuration.
class InstructionAndLoadingTest : public ShellFixture {
 protected:
  // First visit: the instructions over the voting screen of the match in progress.
  void ReachInstructions() {
    StartScene();
    ConfigArrives();
    FeedArrives(Feed({Match("live", MatchState::Live)}));
    Settle(1.5);
    ASSERT_EQ(ShownScreens(), (std::set<S>{S::Voting, S::Instruction}));
  }
};

TEST_F(InstructionAndLoadingTest, ExitDropsPendingCallsAndOpensVotingOncePerTap) {
  ReachInstructions();
  int exits = 0;
  Instruction().ExitInstruction.Subscribe(Results(), [&] { ++exits; });
  bool ran = false;
  // Due after 1 s, so the 1.5 s wait below proves the call was dropped and not merely still
  // pending.
  Instruction().Schedule("pending", 1, [&] { ran = true; });
  Tap("exitInstruction");
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(Instruction().IsScheduled("pending"));
  Settle(1.5);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
  EXPECT_EQ(Voting().targetName, "live") << "the voting screen keeps its match";

  // Called directly because the screen is already hidden; each call raises the event again, 1 + 2
  // = 3.
  Instruction().OnClickExitInstruction();
  Instruction().OnClickExitInstruction();
  EXPECT_EQ(exits, 3);
}

TEST_F(InstructionAndLoadingTest, SponsorTapRecordsItsLinkInARunWithoutWindow) {
  ReachInstructions();
  Tap("instructionSponsor");
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{SponsorLink});
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting) << "the tap changes no screen";
}

TEST_F(InstructionAndLoadingTest, WarningFadesInAtFourSecondsOverHalfASecondWhileTheCoverIsUp) {
  StartScene();
  platform::Text& warning = Get<platform::Text>("internetWarning");
  // The three readings fall at about 3.95, 4.25 and 4.55 s: before the fade, in the middle and
  // after its end at 4.5 s.
  RunFor(3.95);
  EXPECT_EQ(warning.Alpha(), 0.0f);
  RunFor(0.3);
  EXPECT_GT(warning.Alpha(), 0.0f);
  EXPECT_LT(warning.Alpha(), 1.0f);
  RunFor(0.3);
  EXPECT_EQ(warning.Alpha(), 1.0f);
  EXPECT_EQ(Group("blackLoading").Alpha(), 1.0f) << "no configuration came";
  EXPECT_GT(warning.EffectiveAlpha(), 0.99f) << "and so the warning is seen";
}

TEST_F(InstructionAndLoadingTest, WarningGoesWithTheCoverWhenTheConfigurationCame) {
  StartScene();
  ConfigArrives();
  RunFor(5);
  // Five seconds outlast the warning's own fade-in, so the effective opacity, which counts the
  // groups above it, is what must be zero.
  EXPECT_EQ(Get<platform::Text>("internetWarning").EffectiveAlpha(), 0.0f);
}

}  // namespace
}  // namespace touchline::testing
