// The canvas controller in the match game's scene: what a feed does on each screen, the
// tutorial's first visit, the start-up covers, the configuration handler, the back key and
// the ways out of the match game.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "module/match/data/DataFetcher.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/RewardsDataModel.h"
#include "module/match/ui/ServerLoadImage.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Input.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

class ControllerTest : public ShellFixture {};

// ---- A targets feed on each screen --------------------------------------------------------

struct FeedOutcome {
  const char* name;
  // The state Reach brings the scene to before the feed arrives. The same feed leads to different
  // screens depending on it.
  From on;
  // Picks one of two feeds. Both hold the finished m1; the second match is "now", live, when this
  // is true and "next", upcoming, when it is false.
  bool matchInProgress;
  S screen;
  // The expected IsGameLive after the feed. It is false in the leaderboard row although that feed
  // holds a live match, because a feed that is only kept does not switch the mode.
  bool live;
  // The screens expected to be visible, which is not the same as the current screen: after a
  // switch to post mode from voting the current screen is AllResult while this set is empty.
  std::set<S> shown;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of FeedOutcome. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FeedOutcome& outcome, std::ostream* os) {
  *os << outcome.name;
}

class FeedOutcomeTest : public ShellFixture, public ::testing::WithParamInterface<FeedOutcome> {};

TEST_P(FeedOutcomeTest, FeedLeadsTo) {
  const FeedOutcome& c = GetParam();
  Reach(c.on);
  // A fatal assertion inside a helper returns from that helper alone. This check ends the test
  // when Reach failed, so that the feed is not judged from the wrong starting screen.
  ASSERT_FALSE(HasFatalFailure());
  FeedArrives(c.matchInProgress
                  ? Feed({Match("m1", MatchState::Finished), Match("now", MatchState::Live)})
                  : Feed({Match("m1", MatchState::Finished), Match("next", MatchState::Upcoming)}));
  Settle();
  // Comparing names instead of enum values makes a failure readable.
  EXPECT_EQ(MotmScreenName(Controller().CurrentScreen()), MotmScreenName(c.screen));
  EXPECT_EQ(Controller().IsGameLive, c.live);
  EXPECT_EQ(ShownScreens(), c.shown);
  // Voting has to open on the live match of this feed, "now", and not on whatever match the screen
  // held before. The stored current_game has to agree with the screen.
  if (c.screen == S::Voting) {
    EXPECT_EQ(Voting().targetName, "now");
    EXPECT_EQ(preferences->GetString("current_game"), "now");
  }
  EXPECT_TRUE(Controller().currentTargetsDataModel) << "every feed is kept";
}

// The two rows that reach the voting screen with no match in progress differ in what came before.
// LiveVoting has already had a live match, so the results are shown normally and AllResult is in
// the set. PostVoting has had none, so the controller goes to post mode instead.
const FeedOutcome FeedOutcomes[] = {
    {"OnResultsAMatchInProgressOpensItsVoting",
     From::PostResults,
     true,
     S::Voting,
     true,
     {S::Voting}},
    {"OnResultsNoneEverStaysInPostMode",
     From::PostResults,
     false,
     S::AllResult,
     false,
     {S::AllResult}},
    {"OnVotingAMatchInProgressOpensItsVoting",
     From::PostVoting,
     true,
     S::Voting,
     true,
     {S::Voting}},
    {"OnInstructionAMatchInProgressOpensItsVoting",
     From::Instruction,
     true,
     S::Voting,
     true,
     {S::Voting}},
    {"OnVotingNoneNowOneEarlierShowsResults",
     From::LiveVoting,
     false,
     S::AllResult,
     false,
     {S::AllResult}},
    // Post mode hides all but the results, which are not shown again.
    {"OnVotingNoneEverEntersPostMode", From::PostVoting, false, S::AllResult, false, {}},
    {"OnLeaderboardTheFeedIsOnlyKept",
     From::PostLeaderboard,
     true,
     S::Leaderboard,
     false,
     {S::Leaderboard}},
};

// GoogleTest needs each generated name to be unique in the suite and made of letters, digits and
// underscores, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Controller, FeedOutcomeTest, ::testing::ValuesIn(FeedOutcomes),
                         [](const auto& param) { return std::string(param.param.name); });

// A feed that arrives where the results are not shown is only kept; the results show it when
// the fan goes there, and a match in progress in it is offered, not forced.
class KeptFeedTest : public ShellFixture, public ::testing::WithParamInterface<From> {};

TEST_P(KeptFeedTest, IsWhatTheResultsShowNext) {
  Reach(GetParam());
  const S away = Controller().CurrentScreen();
  // Four matches, of which three are finished. The results count finished matches only, so the
  // expected total further down is 3 and not 4.
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Finished),
                    Match("m3", MatchState::Finished), Match("now", MatchState::Live)}));
  Settle();
  // The live match in the feed must not pull the fan off this screen. This also makes sure that
  // the menu tap below, and not the feed, is what leads to the results.
  ASSERT_EQ(Controller().CurrentScreen(), away);
  TapMenuAndLetItClose("allResults");
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::AllResult}));
  EXPECT_EQ(Results().totalMatchCardValidToShow, 3);
  // Three finished matches occupy slots 0, 1 and 11 of the wheel, the third going to slot 11. That
  // card being on shows that the kept feed was really laid out, not just counted.
  EXPECT_TRUE(Results().CarouselCards[11]->GetObject().ActiveSelf()) << "the third card";
  // Live mode is on while the results stay in front: the match in progress is known, but voting
  // does not open by itself.
  EXPECT_TRUE(Controller().IsGameLive);
}

INSTANTIATE_TEST_SUITE_P(Controller, KeptFeedTest,
                         ::testing::Values(From::PostLeaderboard, From::PostRewards),
                         [](const auto& param) {
                           // One name for each of the two values above. A third starting state
                           // would fall into the second branch and repeat its name, which
                           // GoogleTest rejects.
                           return param.param == From::PostLeaderboard ? "OnTheLeaderboard"
                                                                       : "OnRewards";
                         });

// ---- Live mode ----------------------------------------------------------------------------

TEST_F(ControllerTest, FirstVisitShowsTheInstructionsOverTheVotingScreenOnce) {
  StartScene();
  // The second argument is the fallback for a missing key, so -1 means that nothing has been
  // stored yet. The value written once the instructions have been shown is 0, which is why a
  // fallback of 0 could not tell the two apart.
  ASSERT_EQ(preferences->GetInt("tutorial_complete", -1), -1);
  ConfigArrives();
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
  Settle(1.5);
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting);
  // The instructions lie over the voting screen without replacing it: CurrentScreen stays Voting
  // while both are visible.
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting, S::Instruction}));
  // While they are up, the instructions take the taps, so the voting screen under them cannot be
  // used by accident.
  EXPECT_TRUE(Group("instructionScreen").BlocksRaycasts());
  EXPECT_EQ(preferences->GetInt("tutorial_complete", -1), 0);

  // Later visits hide them.
  Tap("leftTab");
  Tap("leftTab");
  Settle();
  EXPECT_EQ(Controller().CurrentScreen(), S::Voting);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Voting}));
}

TEST_F(ControllerTest, TwoMatchesInProgressTheLastNamedWinsTheCurrentGame) {
  ReachPostMode();
  // Collects the names in the order in which the event is raised, once for each live match of the
  // feed.
  std::vector<std::string> found;
  Controller().LiveGameFound.Subscribe(Results(),
                                       [&](const std::string& name) { found.push_back(name); });
  FeedArrives(Feed({Match("first", MatchState::Live), Match("second", MatchState::Live)}));
  Settle();
  EXPECT_EQ(found, (std::vector<std::string>{"first", "second"}));
  // Each live match found replaces the one before, so after "first" and "second" the stored game
  // and the voting screen both hold "second".
  EXPECT_EQ(preferences->GetString("current_game"), "second");
  EXPECT_EQ(Voting().targetName, "second");
  EXPECT_TRUE(Controller().IsGameLive);
}

TEST_F(ControllerTest, PrizesShowFromTheFirstPhysicsStepAfterAMatchWasInProgress) {
  ReachPostMode();
  RewardsScreen& rewards = Get<RewardsScreen>("rewardsScreen");
  EXPECT_FALSE(rewards.ShowPrizes);
  EXPECT_FALSE(Find("grandPrize").ActiveSelf());
  FeedArrives(Feed({Match("live", MatchState::Live)}));
  // A frame as long as one fixed step makes a physics step run. The prizes are switched on in that
  // step, so checking straight after the feed would be too early.
  Tick(platform::Runtime::FixedStep);
  EXPECT_TRUE(rewards.ShowPrizes);
  EXPECT_TRUE(Find("grandPrize").ActiveSelf());
  // The same match, now finished. No match is in progress any more, yet the prizes must not be
  // hidden again.
  FeedArrives(Feed({Match("live", MatchState::Finished)}));
  Tick(platform::Runtime::FixedStep);
  EXPECT_TRUE(rewards.ShowPrizes) << "they stay once shown";
}

// ---- Start-up covers and the configuration -------------------------------------------------

TEST_F(ControllerTest, LoadingLiftsAtOneAndAQuarterSecondsButTheBlackCoverWaitsForTheConfig) {
  StartScene();
  EXPECT_EQ(Controller().CurrentScreen(), S::AllResult);
  EXPECT_FALSE(Controller().IsGameLive);
  // One second is short of the 1.25 at which the overlay goes, so it is still active and at least
  // partly visible. The next 0.35 brings the total to 1.35, just past the end.
  RunFor(1.0);
  EXPECT_TRUE(Group("loading").GetObject().ActiveSelf());
  EXPECT_GT(Group("loading").Alpha(), 0.0f);
  RunFor(0.35);
  EXPECT_FALSE(Group("loading").GetObject().ActiveSelf());

  // No configuration: the cover stays and keeps taps from the screens.
  RunFor(8);
  EXPECT_EQ(Group("blackLoading").Alpha(), 1.0f);
  EXPECT_TRUE(Group("blackLoading").BlocksRaycasts());
  // The black cover takes this tap. Without it the tab would open the voting screen, so the
  // unchanged screen below proves that the cover blocks input.
  Tap("leftTab");
  EXPECT_EQ(Controller().CurrentScreen(), S::AllResult);
}

TEST_F(ControllerTest, BlackCoverLiftsHalfASecondAfterTheConfigOrAtOnceWhenPicturesAreIn) {
  StartScene();
  RunFor(CanvasController::LoadingFadeSeconds);  // the loading overlay has gone
  ConfigArrives();
  // Just under the half second of the timer, so the cover is still opaque. The next 0.1 brings the
  // time since the configuration to 0.55, when the lift has begun.
  RunFor(0.45);
  EXPECT_EQ(Group("blackLoading").Alpha(), 1.0f);
  RunFor(0.1);
  // Taps get through as soon as the lift begins. The fade itself takes longer and is checked 0.3
  // seconds later.
  EXPECT_FALSE(Group("blackLoading").BlocksRaycasts());
  RunFor(0.3);
  EXPECT_EQ(Group("blackLoading").Alpha(), 0.0f);

  // Pictures in before the timer: the lift comes at once and the timer is dropped.
  ConfigArrives();
  // A new configuration starts the timer again. Without this check the one after the pictures
  // would also pass if no timer had ever been set.
  ASSERT_TRUE(Controller().IsScheduled("ForceHideBlackLoading"));
  ImageDownloader::Instance(runtime)->AllImagesDownloaded.Raise();
  EXPECT_FALSE(Controller().IsScheduled("ForceHideBlackLoading"));
}

TEST_F(ControllerTest, BlackCoverWaitsForTheLoadingOverlayOverItAndLiftsOnSettledScreens) {
  StartScene();
  ConfigArrives();
  // Configuration and pictures are both in now, so the loading overlay is the only thing left that
  // holds the black cover back.
  ImageDownloader::Instance(runtime)->AllImagesDownloaded.Raise();
  // The feed arrives 0.3 seconds before the overlay ends, and 0.2 of those pass before the check.
  // The overlay therefore has about 0.1 seconds to go when the cover must still be opaque.
  RunFor(CanvasController::LoadingFadeSeconds - 0.3);
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
  RunFor(0.2);
  EXPECT_EQ(Group("blackLoading").Alpha(), 1.0f) << "lifted under the loading overlay";
  EXPECT_TRUE(Group("blackLoading").BlocksRaycasts());

  // The lift begins as the overlay ends, while the voting screen and the instructions are
  // still fading in over the results fading out: they end first.
  ASSERT_TRUE(RunUntil([&] { return Group("blackLoading").Alpha() < 1.0f; }));
  // Checked in the very frame in which the cover starts to clear. An alpha strictly between 0 and
  // 1 would let the fan see one screen fading into another.
  for (const char* screen : {"allresultScreen", "votingScreen", "instructionScreen"}) {
    const float alpha = Group(screen).Alpha();
    EXPECT_TRUE(alpha == 0.0f || alpha == 1.0f) << screen << " at " << alpha;
  }
  EXPECT_EQ(ShownScreens(), (std::set<MotmScreen>{MotmScreen::Voting, MotmScreen::Instruction}));
}

TEST_F(ControllerTest, ASecondConfigReadyOnlySchedulesTheCoversLiftAgain) {
  StartScene();
  int rewardModels = 0;
  Get<RewardsScreen>("rewardsScreen")
      .SetRewardsModel.Subscribe(Results(), [&](const RewardsDataModel&) { ++rewardModels; });
  ConfigArrives();
  const std::string sponsor = Get<ServerLoadImage>("sponsor").ImageURL();
  EXPECT_EQ(sponsor, std::string(NoServer) + "sponsor.png");
  EXPECT_EQ(Get<ServerLoadImage>("instructionSponsor").ImageURL(),
            std::string(NoServer) + "instructions.png");
  // Longer than the half second of the timer, so it has fired and is no longer scheduled. Only the
  // second ConfigReady can then be the cause of the timer seen below.
  RunFor(1);
  ASSERT_FALSE(Controller().IsScheduled("ForceHideBlackLoading"));

  // A changed address in the model would reach the sponsor picture if the handler ran in full
  // again. The picture keeping its old address shows that the second event skips that part.
  Config::Instance(runtime)->ConfigModel->tarnsPredictor.sponsorImage = "http://127.0.0.1:1/new";
  Config::Instance(runtime)->ConfigReady.Raise();
  EXPECT_TRUE(Controller().IsScheduled("ForceHideBlackLoading"));
  EXPECT_EQ(rewardModels, 1);
  EXPECT_EQ(Get<ServerLoadImage>("sponsor").ImageURL(), sponsor);
}

TEST_F(ControllerTest, TheScoreIsAskedForWithTheConfigurationAndAgainForNewResultsOnly) {
  StartScene();
  int requests = 0;
  // Counts how often the score is asked for, without needing an answer from a server.
  DataFetcher::Instance(runtime)->FetchUserScore.Subscribe(Results(), [&] { ++requests; });
  ConfigArrives();
  EXPECT_EQ(requests, 1);
  ConfigArrives();
  EXPECT_EQ(requests, 1) << "once per visit";
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Live)}));
  EXPECT_EQ(requests, 1) << "the first feed's results are the configuration's";
  // The same feed again: m1 was already finished and m2 is still live, so no result is new and the
  // count stays at 1.
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Live)}));
  EXPECT_EQ(requests, 1);
  // Only m2 changes, from live to finished. That new result is what makes the score worth asking
  // for again.
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Finished)}));
  EXPECT_EQ(requests, 2) << "m2 has ended";
}

TEST_F(ControllerTest, VotingWithoutAMatchOrAnUpcomingOneSaysThereIsNothingToPredict) {
  ReachPostMode();  // two finished matches, nothing upcoming
  Tap("leftTab");
  Settle();
  ASSERT_EQ(Controller().CurrentScreen(), MotmScreen::Voting);
  EXPECT_EQ(Group("emptyState").Alpha(), 1.0f);
  EXPECT_EQ(Get<platform::Text>("emptyTitle").Value(), VotingScreen::NothingToPredictTitle);
  EXPECT_EQ(Get<platform::Text>("emptyCaption").Value(), "");

  // A match starts: its wheel takes the empty state's place.
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
  Settle();
  EXPECT_EQ(Voting().targetName, "live");
  EXPECT_EQ(Group("emptyState").Alpha(), 0.0f);
  // The wheel and the empty state exclude each other: one goes to full alpha as the other goes to
  // zero.
  EXPECT_EQ(Group("Carousel").Alpha(), 1.0f);
}

TEST_F(ControllerTest, StartGivesTextsTheFontAndANewFanTheSharingChoice) {
  // Stored before the scene starts, because the controller reads its game mode from the
  // preferences during the start. The last check of this test expects the same 7.
  preferences->SetInt("game_mode", 7);
  StartScene();
  EXPECT_EQ(Get<platform::Text>("weekNumber").GetFont(), Controller().tarnPredictorFont);
  EXPECT_EQ(Get<platform::Text>("score").GetFont(), Controller().tarnPredictorFont);
  // No choice was stored before the start, so the start writes 1 itself. The fallback of -1 would
  // show a key that was never written.
  EXPECT_EQ(preferences->GetInt("share_data", -1), 1);
  EXPECT_EQ(Get<PrefrencesPopUpScreen>("prefrencesPopUpScreen").preferenceKeyToSet, "share_data");
  EXPECT_EQ(Controller().gameMode, 7);
}

TEST_F(ControllerTest, StartKeepsAFansNo) {
  // A stored 0 is an answer and differs from a missing key. The default of 1 may be written only
  // when the key is absent, or a refusal would be lost at each start.
  preferences->SetInt("share_data", 0);
  StartScene();
  EXPECT_EQ(preferences->GetInt("share_data", -1), 0);
}

// ---- Leaving ------------------------------------------------------------------------------

TEST_F(ControllerTest, HeaderBackReleasesAssetsAndQuits) {
  ReachPostMode();
  // An asset that nothing in the scene uses, and to which the test keeps no reference. The count
  // must drop by exactly one, so the release has to leave the assets in use alone.
  runtime.GetAssets().Add(std::make_shared<platform::Asset>());
  const std::size_t assets = runtime.GetAssets().Count();
  Tap("backIcon");
  EXPECT_TRUE(runtime.QuitRequested());
  EXPECT_EQ(runtime.GetAssets().Count(), assets - 1);
}

// Counts physics steps.
class StepCounter : public platform::Component {
 public:
  int steps = 0;

 protected:
  void FixedUpdate() override { ++steps; }
};

TEST_F(ControllerTest, BackKeyIsSeenOnlyInAFrameWithAPhysicsStep) {
  ReachPostMode();
  auto& counter = Make("StepCounter").AddComponent<StepCounter>();
  Tick();
  // Small frames until one runs a step: the step time left over is below a millisecond now.
  for (const int before = counter.steps; counter.steps == before;) Tick(0.001);

  platform::Input& input = runtime.GetInput();
  // Both events are queued before the next Tick, so press and release fall into the same frame.
  input.PressKey(platform::KeyCode::Escape);
  input.ReleaseKey(platform::KeyCode::Escape);
  int steps = counter.steps;
  // The time left over is under a millisecond, and a quarter of a step on top does not fill a
  // whole one. This frame takes in the key events without running a physics step.
  Tick(platform::Runtime::FixedStep / 4);
  ASSERT_EQ(counter.steps, steps);
  // A step runs now, but the release belonged to the frame before and is not seen any more.
  Tick(platform::Runtime::FixedStep);
  ASSERT_GT(counter.steps, steps);
  EXPECT_FALSE(runtime.QuitRequested()) << "the release fell in a frame without a step";

  input.PressKey(platform::KeyCode::Escape);
  input.ReleaseKey(platform::KeyCode::Escape);
  steps = counter.steps;
  // The same key events, this time in a frame long enough for a step, so the release is seen and
  // the game quits.
  Tick(platform::Runtime::FixedStep);
  ASSERT_GT(counter.steps, steps);
  EXPECT_TRUE(runtime.QuitRequested());
}

struct MenuItemCase {
  int index;
  int scene;
};

void PrintTo(const MenuItemCase& c, std::ostream* os) {
  *os << "index " << c.index;
}

class MenuItemTest : public ShellFixture, public ::testing::WithParamInterface<MenuItemCase> {};

TEST_P(MenuItemTest, OpensItsScene) {
  ReachPostMode();
  const MenuItemCase c = GetParam();
  // Items 0 and 1 are tapped in the menu as a fan would do it. The other indices go straight to
  // the handler, which has to cope with values outside those two.
  if (c.index == 0 || c.index == 1) {
    TapMenu("menuItem" + std::to_string(c.index));
  } else {
    Header().OnClickMenuItem(c.index);
  }
  Tick();
  EXPECT_EQ(runtime.ActiveSceneIndex(), c.scene);
}

// Indices 2 and -1 both end in MatchGame, the scene the test starts in, so an index with no
// destination of its own does not take the fan away.
INSTANTIATE_TEST_SUITE_P(Controller, MenuItemTest,
                         ::testing::Values(MenuItemCase{0, scenes::SeasonVote},
                                           MenuItemCase{1, scenes::OutsideModule},
                                           MenuItemCase{2, scenes::MatchGame},
                                           MenuItemCase{-1, scenes::MatchGame}));

// ---- Dump ---------------------------------------------------------------------------------

TEST_F(ControllerTest, DumpShowsTheScreenAndTheMode) {
  ReachLiveMode();
  // The braces are added here, around what each WriteState appends, so that the two dumps stay
  // apart in one string.
  std::string out = "{";
  platform::StateWriter controller(out, false);
  Controller().WriteState(controller);
  out += "} {";
  platform::StateWriter header(out, false);
  Header().WriteState(header);
  out += "}";
  // The two keys are searched for as one piece of text, so their order and the lack of spaces
  // matter as well as their values.
  EXPECT_NE(out.find("\"CurrentScreen\":\"Voting\",\"IsGameLive\":true"), std::string::npos) << out;
  // The header keeps its own currentScreen, spelled with a small c. It has to name the same screen
  // as the controller's.
  EXPECT_NE(out.find("\"isMenuOpen\":false,\"currentScreen\":\"Voting\""), std::string::npos)
      << out;
}

}  // namespace
}  // namespace touchline::testing
