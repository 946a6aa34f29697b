/*
 * Plays the voting screen inside the whole match scene with key presses and taps, once live mode
 * has brought it to the front. The highlight card is read to see which player is chosen and
 * whether the confirmation window is open.
 */
#include <gtest/gtest.h>

#include "module/match/ui/Carousel.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using platform::KeyCode;

// The voting screen in the match scene, in front in live mode under the header.
class VotingInSceneTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ReachLiveMode();
    ASSERT_EQ(Controller().CurrentScreen(), MotmScreen::Voting);
  }
  PlayerHighlightCard& Highlight() { return *PlayerHighlightCard::Instance(runtime); }
};

TEST_F(VotingInSceneTest, WheelTurnsByKeyAndTheVoteButtonOpensTheWindow) {
  EXPECT_EQ(Highlight().currentPlayerName, "Player 0");
  Press(KeyCode::Right);
  // The name is read only after the turn has had time to end.
  Settle(1);
  EXPECT_EQ(Highlight().currentPlayerName, "Player 1");
  Tap("voteButton");
  EXPECT_TRUE(Highlight().ConfirmationWindowOpen());
  EXPECT_EQ(Highlight().confirmationWindowText->Value(), "Player 1 ?");
}

// Escape first closes the window without quitting. Only a second press, with no window open, asks
// the application to quit.
TEST_F(VotingInSceneTest, BackKeyInTheConfirmationWindowCancelsItAndStays) {
  Press(KeyCode::Return);
  ASSERT_TRUE(Highlight().ConfirmationWindowOpen());
  Press(KeyCode::Escape);
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
  EXPECT_FALSE(runtime.QuitRequested());
  Settle();
  Press(KeyCode::Escape);
  EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace touchline::testing
