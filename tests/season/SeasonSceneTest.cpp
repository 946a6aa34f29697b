// The season vote's scene with the pictures and feeds handed in: the cover and the loading
// check, the instructions once per run, the feed schedule, the season wheel's own rules, the
// device's vote record, the header and its menu.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/match/ui/Carousel.h"
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "platform/device/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/season/SeasonFixture.h"

namespace touchline::testing {
namespace {

// Adds a clock to the season fixture, for tests in which the exact moment of an event matters.
class SeasonSceneTest : public SeasonFixture {
 protected:
  double start = 0;

  void StartClock() {
    StartSeason();
    start = runtime.Time();
  }
  // Takes a moment counted from start, not a duration: RunTo(4.95) followed by RunTo(7) runs about
  // two seconds more, and a moment already past runs no frame. The 1e-9 keeps a rounding error in
  // the summed frame times from costing an extra frame.
  void RunTo(double seconds) {
    while (runtime.Time() - start < seconds - 1e-9) Tick();
  }
  void PressBack() {
    runtime.GetInput().PressKey(platform::KeyCode::Escape);
    runtime.GetInput().ReleaseKey(platform::KeyCode::Escape);
    Tick();
  }
  // Opens the confirmation through the handler, then confirms by a real tap. The 0.3 s in between
  // let the window come up, since a tap goes to whatever is in front at that moment.
  void ConfirmVote() {
    Highlight().OnClickVote();
    Settle(0.3);
    Tap("confirmButton");
  }
};

struct PicturesCase {
  const char* name;
  double arriveAt;  // seconds after the start; below 0: never
  bool checkLifts;  // the check at 5 s finds the cover still up
  bool instructionsShown;
};

void PrintTo(const PicturesCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadingCheckTest : public SeasonSceneTest,
                         public ::testing::WithParamInterface<PicturesCase> {};

TEST_P(LoadingCheckTest, TheCoverLiftsAndTheInstructionsShowAsThePicturesAllow) {
  const PicturesCase c = GetParam();
  preferences->SetInt("tutorial_complete", 0);  // an earlier run saw them
  StartClock();
  EXPECT_EQ(preferences->GetInt("tutorial_complete", 5), -1);
  EXPECT_EQ(Group("loading").Alpha(), 1.0f);
  EXPECT_FALSE(InstructionsShown());

  if (c.arriveAt >= 0) {
    RunTo(c.arriveAt);
    EXPECT_FALSE(CoverLifted());
    PicturesArrive();
    Tick();
    EXPECT_TRUE(Get<platform::RawImage>("bg").GetObject().ActiveSelf());
    EXPECT_NE(Get<platform::RawImage>("bg").Texture(), nullptr);
    EXPECT_NE(Get<platform::RawImage>("instructions").Texture(), nullptr);
    EXPECT_EQ(preferences->GetInt("tutorial_complete", 5), 0);
  }
  RunTo(4.95);
  EXPECT_FALSE(logged.Contains(CanvasControllerPots::PicturesMissingMessage));
  RunTo(7);

  EXPECT_EQ(logged.Contains(CanvasControllerPots::PicturesMissingMessage), c.checkLifts);
  EXPECT_TRUE(CoverLifted());
  EXPECT_FALSE(Group("loading").BlocksRaycasts());
  EXPECT_EQ(InstructionsShown(), c.instructionsShown);
  EXPECT_EQ(Controller().CurrentScreen, PotsScreen::Voting);
  EXPECT_EQ(preferences->GetInt("tutorial_complete", 5), 0);
  // The voting screen was never hidden: with the instructions gone the wheel is in front.
  EXPECT_EQ(Group("votingScreen").Alpha(), 1.0f);
  EXPECT_EQ(Get<platform::RawImage>("bg").GetObject().ActiveSelf(), c.arriveAt >= 0);
  // The words stand in for the instructions' picture only until it has come.
  EXPECT_EQ(Get<platform::Text>("steps").GetObject().ActiveSelf(), c.arriveAt < 0);
}

// The two middle rows bracket the time the cover needs to go. Pictures at 3.5 s leave 1.5 s before
// the check, which is enough; at 4.0 s they leave 1 s, so the check still finds the cover up, logs
// its message and switches a second time, and that hides the instructions.
const PicturesCase PicturesCases[] = {
    {"EarlyPicturesLiftTheCoverBeforeTheCheck", 0.5, false, true},
    {"PicturesAtThreeAndAHalfSecondsFadeOutBeforeTheCheck", 3.5, false, true},
    {"LatePicturesSwitchTwiceAndTheSecondHidesTheInstructions", 4.0, true, false},
    {"NoPicturesTheCheckLiftsTheCover", -1, true, true},
};

// The row's name becomes the end of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Season, LoadingCheckTest, ::testing::ValuesIn(PicturesCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SeasonSceneTest, TheFeedIsAskedForFromOneSecondOnEveryTwoSecondsAndWhenTheCoverLifts) {
  StartClock();
  std::vector<double> asked;
  const platform::Connection asking =
      Fetcher().StartPots.Subscribe([&] { asked.push_back(runtime.Time() - start); });
  RunTo(0.5);
  PicturesArrive();
  // Ends between the request at 7 s and the next one due at 9 s. The 0.5 in the expected list is
  // the extra request made as the pictures lift the cover; it does not shift the others off 1, 3,
  // 5 and 7.
  RunTo(8);
  const std::vector<double> expected{0.5, 1, 3, 5, 7};
  ASSERT_EQ(asked.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(asked[i], expected[i], 0.05) << i;
}

TEST_F(SeasonSceneTest, LeavingTheInstructionsShowsTheWheelOfTheSeasonTarget) {
  StartSeason();
  PicturesArrive();
  // The season question behind a match of the same feed.
  FeedArrives(Feed({Match("m1", MatchState::Live), SeasonQuestion(14)}));
  Settle(1.5);
  ASSERT_TRUE(InstructionsShown());
  EXPECT_EQ(Voting().targetName, SeasonTargetName);  // the feed's refresh found it by match id

  Tap("exitInstruction");
  Settle(1);
  EXPECT_FALSE(InstructionsShown());
  EXPECT_EQ(Group("votingScreen").Alpha(), 1.0f);
  EXPECT_EQ(Controller().CurrentScreen, PotsScreen::Voting);
  EXPECT_EQ(Voting().gameID, SeasonTarget);
  EXPECT_EQ(Voting().currentTargetIndex, 1);
  // The match wheel's fill: the first six players, then the last six, the window between.
  EXPECT_EQ(Voting().currentIndex, 5);
  EXPECT_EQ(Voting().backCurrentIndex, 8);
  for (std::size_t j = 0; j < 12; ++j)
    EXPECT_EQ(Shown(j), static_cast<int>(j < 6 ? j : j + 2)) << j;
  EXPECT_FALSE(logged.Contains(VotingScreenPots::MissingTargetError));
  // Only the match vote names its target on the highlight card.
  EXPECT_EQ(Highlight().CurrentTargetName, "");
  EXPECT_EQ(Highlight().potentialResponse, "r0");
}

TEST_F(SeasonSceneTest, AFeedWithoutTheSeasonTargetShowsItsFirstTargetAndSaysSo) {
  StartSeason();
  PicturesArrive();
  Settle(1.5);
  Tap("exitInstruction");
  FeedArrives(Feed({Match("m1", MatchState::Live), Match("m2", MatchState::Live)}));
  Tick();
  EXPECT_TRUE(logged.Contains(VotingScreenPots::MissingTargetError));
  EXPECT_EQ(Voting().currentTargetIndex, 0);
  EXPECT_EQ(Voting().PlayerCardData().size(), 3u);
  EXPECT_EQ(Voting().PlayerCardData()[0].ResponseID, "m1-r0");
}

TEST_F(SeasonSceneTest, TheSponsorLinkOpensThePageAndStaysUnderTheConfirmation) {
  ReachTheWheel();
  Tap("sponsor");
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{SponsorLink});
  Highlight().OnClickVote();
  Settle(0.3);
  Tap("sponsor");  // lands on the confirmation's veil
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened().size(), 1u);
}

TEST_F(SeasonSceneTest, TheSeasonWheelKeepsDisabledPlayersAndFillsAndMovesAsTheMatchWheel) {
  ReachTheWheel();
  targets question = SeasonQuestion(13);
  question.responses[2].metaData.playerName.clear();     // never shown
  question.responses[3].metaData.playerEnabled = false;  // still offered on this wheel
  Voting().ShowScreen.Raise();                           // the next refresh fills by position again
  FeedArrives(Feed({question}));
  EXPECT_EQ(Voting().badFields, 1);
  ASSERT_EQ(Voting().PlayerCardData().size(), 12u);
  EXPECT_EQ(Voting().PlayerCardData()[2].Name, "Player 3");

  // Eleven players (Player 1 to Player 11): cards 0 to 5 show the first six, 6 to 10 the last
  // five after the first, and the last card repeats the fifth.
  question = SeasonQuestion(12);
  question.responses[0].metaData.playerName.clear();
  Voting().ShowScreen.Raise();
  FeedArrives(Feed({question}));
  for (std::size_t j = 0; j < 11; ++j)
    EXPECT_EQ(Shown(j), static_cast<int>(j < 6 ? j + 1 : j)) << j;
  EXPECT_EQ(Shown(11), 5);

  // A card passing the load zone moves both ends of the window; clockwise it gets the one
  // before the window, otherwise the one after.
  PlayerCarouselCardView& card = *Voting().CarouselCards[6];
  Carousel& wheel = *Carousel::Instance(runtime);
  ASSERT_EQ(Voting().currentIndex, 5);
  ASSERT_EQ(Voting().backCurrentIndex, 5);
  wheel.SpinningClockwise = true;
  Voting().loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Raise(card);
  EXPECT_EQ(Voting().backCurrentIndex, 4);
  EXPECT_EQ(card.CurrentDataModel->Name, "Player 5");
  EXPECT_EQ(card.CurrentDataModel->CardIndex, 4);
  wheel.SpinningClockwise = false;
  for (int i = 0; i < 7; ++i)
    Voting().loadPlayerCarouselCardDataTrigger->LoadDataTrigger.Raise(card);
  EXPECT_EQ(Voting().currentIndex, 0);  // past the end of the eleven, round to the start
  EXPECT_EQ(card.CurrentDataModel->Name, "Player 1");
}

TEST_F(SeasonSceneTest, SharesComeWithTheFeedAfterTheCountNotEveryFrame) {
  ReachTheWheel();
  Voting().ShowScreen.Raise();
  FeedArrives(Feed({SeasonQuestion(4, {1, 3, 0, 0})}));
  RunFor(0.5);
  EXPECT_TRUE(Voting().totalVotesReady);
  EXPECT_EQ(Voting().totalVotes, 4);
  // Counted, but this screen does not refresh itself: the cards keep the shares they had.
  EXPECT_EQ(Voting().PlayerCardData()[1].VoteScore, "0");
  // The same votes again: what has changed is that the total of 4 is now ready, so 1 of 4 gives 25
  // and 3 of 4 gives 75.
  FeedArrives(Feed({SeasonQuestion(4, {1, 3, 0, 0})}));
  EXPECT_EQ(Voting().PlayerCardData()[0].VoteScore, "25");
  EXPECT_EQ(Voting().PlayerCardData()[1].VoteScore, "75");
}

TEST_F(SeasonSceneTest, AStoredVoteMakesTheScreenVotedOnEveryRefreshAndTheNextRun) {
  preferences->SetString("pots", "r0");
  ReachTheWheel();
  // Three feeds, because a refresh that set the state anew could lose the vote after the first one
  // looked right.
  for (int feed = 0; feed < 3; ++feed) {
    FeedArrives(Feed({SeasonQuestion(14)}));
    RunFor(0.5);
    EXPECT_TRUE(Voting().alreadyVoted) << feed;
    EXPECT_TRUE(Highlight().alreadyVoted) << feed;
    EXPECT_FALSE(Highlight().VoteButtonTakesTaps()) << feed;
    EXPECT_TRUE(Voting().PlayerCardData()[0].alreadyVoted) << feed;
  }
  // The pick under the highlight is marked as the user's own.
  EXPECT_TRUE(Highlight().yourVote->ActiveSelf());

  RestartSeason();
  PicturesArrive();
  FeedArrives(Feed({SeasonQuestion(14)}));
  RunFor(0.5);
  EXPECT_TRUE(Voting().alreadyVoted);
  EXPECT_FALSE(Highlight().VoteButtonTakesTaps());
  EXPECT_EQ(preferences->GetString("pots", ""), "r0");
}

TEST_F(SeasonSceneTest, WithoutANameOrAnEmailNoVoteIsRecordedOrSent) {
  ReachTheWheel();
  for (const char* field : {"name", "email"}) {
    // field is a const char*, so comparing it with a std::string compares the text; two bare
    // pointers would compare addresses. Each pass blanks one of the two values and fills the
    // other.
    Dispatcher().Username = field == std::string("name") ? "" : "Fan";
    Dispatcher().Email = field == std::string("email") ? "" : "fan@example.com";
    ConfirmVote();
    RunFor(0.5);
    EXPECT_EQ(preferences->GetString("pots", ""), "") << field;
    EXPECT_EQ(runtime.GetWorkerThreads().Started(), 0u) << field;
    EXPECT_EQ(Group("snackbarCG").Alpha(), 0.0f) << field;
    FeedArrives(Feed({SeasonQuestion(14)}));
    Tick();
    EXPECT_FALSE(Voting().alreadyVoted) << field;
  }
  EXPECT_TRUE(logged.Contains("no user name or e-mail"));
}

TEST_F(SeasonSceneTest, TheBackKeyClosesAnOpenConfirmationBeforeItLeaves) {
  ReachTheWheel();
  Highlight().OnClickVote();
  Settle(0.3);
  // The open confirmation takes the first press for itself; once it is closed, the same key asks
  // the runtime to quit.
  PressBack();
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
  EXPECT_FALSE(runtime.QuitRequested());
  PressBack();
  EXPECT_TRUE(runtime.QuitRequested());
}

TEST_F(SeasonSceneTest, TheBackButtonSaysSoAndLeaves) {
  StartSeason();
  PicturesArrive();
  Settle(1.5);
  Tap("BackButton");
  EXPECT_TRUE(logged.Contains(HeadlineAreaPots::MainBackMessage));
  EXPECT_TRUE(runtime.QuitRequested());
}

struct MenuCase {
  int index;
  int scene;
  int gameMode;
};

void PrintTo(const MenuCase& c, std::ostream* os) {
  *os << "menu item " << c.index;
}

class SeasonMenuTest : public SeasonSceneTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(SeasonMenuTest, AMenuItemOpensItsScene) {
  const MenuCase c = GetParam();
  // 7 is not a value that a menu item is expected to write: item 0 must replace it with 1, items 1
  // and 2 must leave it.
  preferences->SetInt("game_mode", 7);
  StartSeason();
  PicturesArrive();
  Settle(1.5);
  // Items 0 and 1 go by way of the opened menu; item 2 calls the handler directly. Its scene is
  // the one already active, so this case shows that the scene index and the game mode stay put.
  if (c.index == 0 || c.index == 1) {
    Tap("menuButton");
    Settle(0.3);
    Tap("menuItem" + std::to_string(c.index));
  } else {
    Header().OnClickMenuItem(c.index);
  }
  Tick();
  EXPECT_EQ(runtime.ActiveSceneIndex(), c.scene);
  EXPECT_EQ(preferences->GetInt("game_mode", 0), c.gameMode);
}

INSTANTIATE_TEST_SUITE_P(Season, SeasonMenuTest,
                         ::testing::Values(MenuCase{0, scenes::MatchGame, 1},
                                           MenuCase{1, scenes::OutsideModule, 7},
                                           MenuCase{2, scenes::SeasonVote, 7}));

// Opening the menu schedules a close about three seconds later, and closing by hand does not
// cancel it. The close set by the opening at 0 thus shuts the menu opened at 2 after about one
// second.
TEST_F(SeasonSceneTest, TheFirstAutomaticCloseClosesAMenuOpenedAgain) {
  StartSeason();
  PicturesArrive();
  Settle(1.5);
  EXPECT_FALSE(Header().isMenuOpen);
  EXPECT_EQ(Group("menuView").Alpha(), 0.0f);
  start = runtime.Time();
  Tap("menuButton");  // open at 0
  RunTo(1);
  Tap("menuButton");  // close at 1
  EXPECT_FALSE(Header().isMenuOpen);
  EXPECT_FALSE(Group("menuView").BlocksRaycasts());
  RunTo(2);
  Tap("menuButton");  // open at 2
  RunTo(2.5);
  EXPECT_TRUE(Header().isMenuOpen);
  EXPECT_EQ(Group("menuView").Alpha(), 1.0f);
  EXPECT_TRUE(Group("menuView").BlocksRaycasts());
  RunTo(3.05);
  EXPECT_FALSE(Header().isMenuOpen);  // by the first opening's close
  // The second opening's own close falls due at about 5 s; it finds the menu shut and must not
  // open it again.
  RunTo(6);
  EXPECT_FALSE(Header().isMenuOpen);
}

}  // namespace
}  // namespace touchline::testing
