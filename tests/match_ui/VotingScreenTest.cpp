/*
 * Drives a built voting screen through its feed, history, show and hide events, key presses and a
 * wall clock set by hand, then reads back the cards, the highlight, the snack bar and the screen's
 * counters. Much of the state is worked out again in each frame's refresh, so a test that changes
 * the feed, the clock or a preference runs a frame before it checks the result. Tests that turn
 * the wheel also wait for it to come to rest.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/StateWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "tests/match_ui/VotingFixture.h"

namespace touchline::testing {
namespace {

using platform::KeyCode;

class VotingScreenTest : public VotingFixture {
 protected:
  void SetUp() override {
    VotingFixture::SetUp();
    BuildScreen();
  }
  // Takes two frames, one with the key down and one after its release, so that a repeated press of
  // the same key counts as a new one.
  void Press(KeyCode key) {
    runtime.GetInput().PressKey(key);
    Tick();
    runtime.GetInput().ReleaseKey(key);
    Tick();
  }
  // The player under the highlight card, as an index.
  int Highlighted() const {
    // Needs a highlighted player: an empty name is shorter than the prefix and makes substr throw,
    // which is why the test without valid players reads the name directly.
    return std::stoi(Highlight().currentPlayerName.substr(std::string("Player ").size()));
  }
  // Every card shows the player its slot holds in one contiguous run of the circular list
  // around the highlighted player: six before it on the clockwise side, five after it.
  void ExpectContiguousRing(int n, int turnedSlots) {
    const int highlighted = Highlighted();
    for (int j = 0; j < 12; ++j) {
      // C++ keeps the sign of a negative remainder, hence the second modulo. With no turns, card 7
      // gives d = 7, which becomes -5, so in a list of 30 with player 0 highlighted it must show
      // player 25.
      int d = ((j - turnedSlots) % 12 + 12) % 12;
      if (d >= 6) d -= 12;
      EXPECT_EQ(Shown(static_cast<std::size_t>(j)), ((highlighted + d) % n + n) % n)
          << "card " << j << " after " << turnedSlots << " slots";
    }
  }
};

TEST_F(VotingScreenTest, SpinThroughThirtyPlayersBothWaysShowsEachInOrder) {
  constexpr int N = 30;
  Open(Match(N));
  Settle(1);
  ASSERT_EQ(Highlighted(), 0);
  ExpectContiguousRing(N, 0);
  // Thirty turns are a full lap of the players but two and a half of the twelve cards, so player 0
  // comes back on card 6 instead of card 0.
  for (int step = 1; step <= N; ++step) {
    Press(KeyCode::Right);
    Settle(0.6);
    ASSERT_EQ(Highlighted(), step % N) << "after " << step << " turns";
    ExpectContiguousRing(N, step);
  }
  // The first Left undoes the last Right, so the count starts at N - 1. It runs on below zero to
  // cover wrapping backwards: step -1 expects player 29.
  for (int step = N - 1; step >= -N; --step) {
    Press(KeyCode::Left);
    Settle(0.6);
    ASSERT_EQ(Highlighted(), (step % N + N) % N) << "turning back, at " << step;
    ExpectContiguousRing(N, step);
  }
}

TEST_F(VotingScreenTest, FirstFillPutsTheListsEndsOnEitherSideOfTheHighlight) {
  struct Case {
    int n;
    std::vector<int> shown;
    int backCurrentIndex;
  };
  // Each backCurrentIndex here is n - 6, the list position for card 6, and it goes negative for
  // short lists: 3 players give -3, which wraps to player 0.
  const Case cases[] = {
      {30, {0, 1, 2, 3, 4, 5, 24, 25, 26, 27, 28, 29}, 24},
      {12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 6},
      {11, {0, 1, 2, 3, 4, 5, 5, 6, 7, 8, 9, 4}, 5},  // card 11 takes player 4
      {3, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}, -3},
      {1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -5},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh screen, as indices and cards carry over from one feed to the next.
    // The first TearDown pairs with the framework's SetUp, and the last SetUp is left for the
    // framework's TearDown.
    VotingFixture::TearDown();
    VotingFixture::SetUp();
    BuildScreen();
    Open(Match(c.n));
    EXPECT_EQ(AllShown(), c.shown) << c.n;
    EXPECT_EQ(voting->backCurrentIndex, c.backCurrentIndex) << c.n;
    EXPECT_EQ(voting->currentIndex, 5) << c.n;
    EXPECT_EQ(voting->totalNumberOfPlayers, c.n);
  }
}

TEST_F(VotingScreenTest, NoValidPlayersFillNoCardAndTheWheelStillTurns) {
  targets target = Match(4);
  // Players are left out for either reason, an empty name or not being enabled, and both count
  // towards badFields: one here and three below make 4.
  target.responses[0].metaData.playerName.clear();
  for (std::size_t i = 1; i < 4; ++i) target.responses[i].metaData.playerEnabled = false;
  Open(target);
  EXPECT_EQ(voting->totalNumberOfPlayers, 0);
  EXPECT_EQ(voting->badFields, 4);
  Press(KeyCode::Right);
  Settle(1);
  EXPECT_EQ(AllShown(), std::vector<int>(12, -1));
  EXPECT_TRUE(Highlight().currentPlayerName.empty());
}

TEST_F(VotingScreenTest, SharesAreWholePercentagesInSinglePrecision) {
  struct Case {
    std::vector<int> votes;
    std::size_t player;
    const char* share;
  };
  // Shares are cut down, not rounded: 2 of 3 gives 66. In single precision 0.53 lies just under
  // its decimal value, so 53 of 100 votes gives 52. No votes at all must give 0.
  const Case cases[] = {{{53, 47}, 0, "52"}, {{59, 41}, 0, "58"}, {{1, 2}, 0, "33"},
                        {{1, 2}, 1, "66"},   {{0, 0}, 0, "0"},    {{3, 0, 1}, 2, "25"}};
  voting->ShowScreen.Raise();
  voting->SetTargetName(Target);
  bool first = true;
  for (const Case& c : cases) {
    feed.targets = {Match(static_cast<int>(c.votes.size()), c.votes)};
    voting->TargetDataModelReceived.Raise(feed);
    // The first refresh comes before any count.
    if (first) {
      EXPECT_EQ(voting->PlayerCardData()[c.player].VoteScore, "0");
    }
    // Later cases run on a screen that has already counted votes, so the zero share is checked for
    // the first one alone.
    first = false;
    Tick();
    EXPECT_EQ(voting->PlayerCardData()[c.player].VoteScore, c.share)
        << c.votes[0] << " of the votes";
  }
}

// Player 0 has 1 of 4 votes, hence 25; counting just the two players shown would give 50.
TEST_F(VotingScreenTest, LeftOutPlayersStillCountInTheTotal) {
  targets target = Match(3, {1, 1, 2});
  target.responses[2].metaData.playerEnabled = false;
  Open(target);
  Tick();
  EXPECT_EQ(voting->totalVotes, 4);
  EXPECT_EQ(voting->totalNumberOfPlayers, 2);
  EXPECT_EQ(voting->PlayerCardData()[0].VoteScore, "25");
}

TEST_F(VotingScreenTest, StatusFollowsTheClockAndTheVoteAcceptedMark) {
  Open(Match(5));
  EXPECT_EQ(SnackBar(), VotingScreen::InProgressStatus);
  EXPECT_FALSE(voting->alreadyVoted);
  EXPECT_EQ(TextOf(voting->weekNumber), "Who scores first tonight?");

  // The stored value is 0, so it is the key's presence that marks the vote as accepted.
  preferences->SetInt(Target, 0);
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::ThankYouStatus);
  EXPECT_TRUE(voting->alreadyVoted);
  EXPECT_TRUE(Highlight().alreadyVoted);

  // With the mark gone and the clock exactly at the end, the bar keeps the text of the step
  // before, so this step depends on that order.
  preferences->DeleteKey(Target);
  runtime.GetWallClock().SetFixed(Now + 3600);  // exactly the end: neither open nor over
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::ThankYouStatus);
  EXPECT_FALSE(voting->alreadyVoted);

  runtime.GetWallClock().SetFixed(Now + 3601);
  Tick();
  EXPECT_EQ(SnackBar(), VotingScreen::OverStatus);
  // No mark is stored now, so alreadyVoted also stands for a vote that has closed.
  EXPECT_TRUE(voting->alreadyVoted);
  EXPECT_FALSE(Highlight().voteButton->ActiveSelf());
  RunFor(0.3);
  const platform::CanvasGroup* bar = voting->snackbarCG.Get();
  // The -1 turns a missing canvas group into a failed check instead of a null dereference.
  EXPECT_FLOAT_EQ(bar != nullptr ? bar->Alpha() : -1, 1);
}

TEST_F(VotingScreenTest, RefreshReappliesTheOpenStateAfterADragHidesTheButton) {
  Open(Match(5));
  // The drag is never ended, so it is the next frame's refresh that brings the button back.
  Wheel().OnBeginDrag({});
  EXPECT_FALSE(Highlight().voteButton->ActiveSelf());
  Tick();
  EXPECT_TRUE(Highlight().voteButton->ActiveSelf());
  EXPECT_TRUE(Highlight().VoteButtonTakesTaps());
}

TEST_F(VotingScreenTest, MissingTargetFallsBackToTheFirstWithAnError) {
  targets other = Match(5);
  other.targetName = "another-match";
  Open(other);
  EXPECT_EQ(voting->currentTargetIndex, 0);
  EXPECT_TRUE(logged.Contains(std::string(VotingScreen::MissingTargetError)));
  EXPECT_EQ(Shown(0), 0);
}

// Neither a feed without the target nor an empty one may move the index or refill the cards. Card
// 4 shows this, since the remaining match has two players and could not put player 4 there.
TEST_F(VotingScreenTest, FeedWithoutTheKeptTargetKeepsWhatTheScreenShows) {
  targets second = Match(5);
  targets first = Match(2);
  first.targetName = "earlier";
  feed.targets = {first, second};
  voting->ShowScreen.Raise();
  voting->SetTargetName(Target);
  voting->TargetDataModelReceived.Raise(feed);
  Tick();
  ASSERT_EQ(voting->currentTargetIndex, 1);
  TargetsDataModel shorter;
  shorter.targets = {first};
  voting->TargetDataModelReceived.Raise(shorter);
  RunFor(0.1);
  EXPECT_EQ(voting->currentTargetIndex, 1);
  EXPECT_EQ(Shown(4), 4);
  voting->TargetDataModelReceived.Raise(TargetsDataModel{});
  RunFor(0.1);
  EXPECT_EQ(Shown(4), 4);
}

// A name does not identify one player here: responses 1 and 3 share it, and both cards end up with
// r3, the later one.
TEST_F(VotingScreenTest, CardsOfOnePlayerNameEndWithTheLastModelOfThatName) {
  targets target = Match(6);
  target.responses[3].metaData.playerName = "Player 1";
  Open(target);
  Tick();
  ASSERT_TRUE(Card(1).CurrentDataModel && Card(3).CurrentDataModel);
  EXPECT_EQ(Card(1).CurrentDataModel->ResponseID, "r3");
  EXPECT_EQ(Card(3).CurrentDataModel->ResponseID, "r3");
}

TEST_F(VotingScreenTest, FeedsArrivingTogetherStillRefreshOnceAFrame) {
  Open(Match(8));
  int raises = 0;
  Card(0).SetDataModel.Subscribe(*screen, [&](PlayerCarouselCardModel&) { ++raises; });
  for (int i = 0; i < 5; ++i) voting->TargetDataModelReceived.Raise(feed);
  Tick();
  // Drops the raises caused by the feeds themselves, leaving the steady rate: 10 in a sixth of a
  // second is one per frame at 60 frames a second.
  raises = 0;
  RunFor(1.0 / 6);
  EXPECT_EQ(raises, 10);
}

TEST_F(VotingScreenTest, HistoryMarksTheUsersAnswerOnItsModel) {
  Open(Match(5));
  UserHistory::UserHistoryModel history;
  history.scores.resize(2);
  // The entry for another match names r1, so player 1 would be marked if the target name were
  // ignored.
  history.scores[0].targetName = "elsewhere";
  history.scores[0].input = "r1";
  history.scores[1].targetName = Target;
  history.scores[1].input = "r2";
  voting->UserHistoryModelReceived.Raise(history);
  const auto players = voting->PlayerCardData();
  EXPECT_TRUE(players[2].IsUserVote);
  EXPECT_FALSE(players[1].IsUserVote);
}

// The back key that closes the window is the scene controller's (VotingInSceneTest).
TEST_F(VotingScreenTest, EnterOpensTheWindowAndTheWheelStaysBehindIt) {
  Open(Match(5));
  Settle(1);
  Press(KeyCode::Return);
  EXPECT_TRUE(Highlight().ConfirmationWindowOpen());
  Press(KeyCode::Left);  // the window is in front: the wheel stays
  // The wheel rests at 0.5 degrees. The tolerance is tight because the key press runs just two
  // frames, in which a turn would barely have begun.
  EXPECT_LT(AngleOff(0.5f), 1e-3);
}

TEST_F(VotingScreenTest, ReturnOnTheFocusedVoteButtonOnlyOpensTheWindow) {
  Open(Match(5));
  Settle(1);
  int votes = 0;
  Highlight().Voted.Subscribe(*screen, [&](const std::string&) { ++votes; });
  auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
  while (focus.Focused() != &Part<platform::Button>(*Highlight().voteButton)) {
    focus.MoveFocus(false);
    // Ends the test instead of looping forever when nothing can take the focus.
    ASSERT_TRUE(focus.Focused() != nullptr);
  }
  Press(KeyCode::Return);
  EXPECT_TRUE(Highlight().ConfirmationWindowOpen());
  // One key press must not both open the window and confirm the vote in it.
  EXPECT_EQ(votes, 0);
}

TEST_F(VotingScreenTest, KeysDoNothingWhileTheScreenIsHidden) {
  Open(Match(5));
  voting->HideScreen.Raise();
  Settle(1);
  Press(KeyCode::Right);
  Press(KeyCode::Return);
  Settle(1);
  // The hidden screen still holds its player, so a turn that got through would show up here as
  // player 1.
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
}

TEST_F(VotingScreenTest, DumpShowsTheSnackBarAndTheHighlightCard) {
  Open(Match(5));
  Settle(1);
  // Both parts write their members through one writer into the same object, so the test supplies
  // the braces around them.
  std::string out = "{";
  platform::StateWriter writer(out, false);
  voting->WriteState(writer);
  Highlight().WriteState(writer);
  out += '}';
  EXPECT_NE(out.find(R"("snackBar":"Voting for this game is still in progress.")"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(R"("player":"Player 0")"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("confirmationWindowOpen":false)"), std::string::npos) << out;
}

}  // namespace
}  // namespace touchline::testing
