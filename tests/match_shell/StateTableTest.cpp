// Every transition of the controller's state table, driven from a real scene by taps where a
// person could make them.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/match/ui/MatchCardView.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

// Each value is one way to push the controller, which Pull turns into a tap, a raised event or a
// direct call. The switch there has no default, so a value without a case would do nothing, and a
// row that expects no change would pass without testing anything.
enum class Trigger {
  LiveGameFound,
  AllResultsMenu,
  LeaderboardMenu,
  RewardsMenu,
  PredictMenu,
  PredictWithoutCurrentGame,
  PastGamesMenu,
  LeftTab,
  RightTab,
  ExitInstruction,
  LiveCardTapped,
};

// One row of the table: a starting state, one trigger, and what must hold after it. The rows fill
// these fields by position, so a new or moved field means changing every initialiser in
// Transitions.
struct Transition {
  // Becomes the last part of the gtest name, so it must be unique in the table and free of spaces
  // and punctuation.
  const char* name;
  From from;
  Trigger trigger;
  S screen;
  // The mode after the trigger, not before it: LiveGameFoundOnLeaderboard starts in a Post state
  // and expects true.
  bool live;
  // Compared as a whole set, so a screen left up beside the right one fails too.
  std::set<S> shown;
  // The voting screen's match afterwards; empty: none was given.
  std::string votingTarget;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Transition.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const Transition& transition, std::ostream* os) {
  *os << transition.name;
}

class StateTableTest : public ShellFixture, public ::testing::WithParamInterface<Transition> {
 protected:
  void Pull(Trigger trigger) {
    switch (trigger) {
      case Trigger::LiveGameFound:
        // The raised string is the new match's name. The row for this trigger expects the same
        // "found" back as the voting screen's target.
        Controller().LiveGameFound.Raise(std::string("found"));
        break;
      case Trigger::AllResultsMenu:
        TapMenu("allResults");
        break;
      case Trigger::LeaderboardMenu:
        TapMenu("leaderboad");
        break;
      case Trigger::RewardsMenu:
        TapMenu("rewards");
        break;
      case Trigger::PredictMenu:
        TapMenu("predict");
        break;
      case Trigger::PredictWithoutCurrentGame:
        // Outside live mode the menu offers no Predict; the header's request still may come.
        Header().OnClickPredict();
        break;
      case Trigger::PastGamesMenu:
        TapMenu("pastGames");
        break;
      case Trigger::LeftTab:
        Tap("leftTab");
        break;
      case Trigger::RightTab:
        Tap("rightTab");
        break;
      case Trigger::ExitInstruction:
        Tap("exitInstruction");
        break;
      case Trigger::LiveCardTapped: {
        // The wheel shows finished matches; a card given the match in progress offers its vote.
        MatchCardModel live;
        // LiveCardOpensItsVoting expects this name in votingTarget, so the two must change
        // together.
        live.TargetName = "live";
        live.isLiveGame = true;
        // The model has to reach the card before the tap, because the vote button belongs to a
        // card with a live match.
        Results().CarouselCards.front()->SetDataModel.Raise(live);
        Tap("VoteNow");
        break;
      }
    }
    // Shared by all the triggers, so the screens' fades are over before the test reads what is
    // shown.
    Settle();
  }
};

TEST_P(StateTableTest, TriggerLeadsToScreenModeAndVisibleScreens) {
  const Transition& t = GetParam();
  Reach(t.from);
  // A failed ASSERT inside Reach returns from Reach alone; without this check the trigger would be
  // pulled from the wrong state.
  if (HasFatalFailure()) return;
  Pull(t.trigger);
  // Compared by name so that a failure prints the screens' names rather than enum values.
  EXPECT_EQ(MotmScreenName(Controller().CurrentScreen()), MotmScreenName(t.screen));
  EXPECT_EQ(Controller().IsGameLive, t.live);
  EXPECT_EQ(ShownScreens(), t.shown);
  EXPECT_EQ(Header().currentScreen, t.screen) << "the header follows every change";
  // Rows with an empty target say nothing about the voting screen's match, even when they end on
  // Voting.
  if (!t.votingTarget.empty()) {
    EXPECT_EQ(Voting().targetName, t.votingTarget);
  }
}

// Rows where nothing may change are listed like the others, with the starting screen as the
// expected one: both tabs do nothing on Instruction and Rewards. Among the rows from a Post state,
// just the first expects live mode afterwards.
const Transition Transitions[] = {
    {"LiveGameFoundOnLeaderboard",
     From::PostLeaderboard,
     Trigger::LiveGameFound,
     S::Voting,
     true,
     {S::Voting},
     "found"},
    {"AllResultsFromLeaderboard",
     From::PostLeaderboard,
     Trigger::AllResultsMenu,
     S::AllResult,
     false,
     {S::AllResult},
     ""},
    {"LeaderboardFromResults",
     From::PostResults,
     Trigger::LeaderboardMenu,
     S::Leaderboard,
     false,
     {S::Leaderboard},
     ""},
    {"RewardsFromVoting",
     From::PostVoting,
     Trigger::RewardsMenu,
     S::Rewards,
     false,
     {S::Rewards},
     ""},
    {"PredictOpensTheCurrentGame",
     From::LiveResults,
     Trigger::PredictMenu,
     S::Voting,
     true,
     {S::Voting},
     "live"},
    {"PredictWithoutCurrentGameChangesNothing",
     From::PostLeaderboard,
     Trigger::PredictWithoutCurrentGame,
     S::Leaderboard,
     false,
     {S::Leaderboard},
     ""},
    {"PastGamesFromTheLeaderboardShowsTheResults",
     From::PostLeaderboard,
     Trigger::PastGamesMenu,
     S::AllResult,
     false,
     {S::AllResult},
     ""},
    {"PastGamesOnResultsKeepsThem",
     From::PostResults,
     Trigger::PastGamesMenu,
     S::AllResult,
     false,
     {S::AllResult},
     ""},
    {"LeftTabOnResultsOpensVoting",
     From::PostResults,
     Trigger::LeftTab,
     S::Voting,
     false,
     {S::Voting},
     ""},
    {"LeftTabOnLeaderboardOpensVoting",
     From::PostLeaderboard,
     Trigger::LeftTab,
     S::Voting,
     false,
     {S::Voting},
     ""},
    {"LeftTabOnVotingOpensResults",
     From::PostVoting,
     Trigger::LeftTab,
     S::AllResult,
     false,
     {S::AllResult},
     ""},
    {"LeftTabOnInstructionChangesNothing",
     From::Instruction,
     Trigger::LeftTab,
     S::Instruction,
     false,
     {S::Instruction},
     ""},
    {"LeftTabOnRewardsChangesNothing",
     From::PostRewards,
     Trigger::LeftTab,
     S::Rewards,
     false,
     {S::Rewards},
     ""},
    {"RightTabOnVotingOpensLeaderboard",
     From::LiveVoting,
     Trigger::RightTab,
     S::Leaderboard,
     true,
     {S::Leaderboard},
     ""},
    {"RightTabOnResultsOpensLeaderboard",
     From::PostResults,
     Trigger::RightTab,
     S::Leaderboard,
     false,
     {S::Leaderboard},
     ""},
    {"RightTabOnLeaderboardOpensResults",
     From::PostLeaderboard,
     Trigger::RightTab,
     S::AllResult,
     false,
     {S::AllResult},
     ""},
    {"RightTabOnInstructionChangesNothing",
     From::Instruction,
     Trigger::RightTab,
     S::Instruction,
     false,
     {S::Instruction},
     ""},
    {"RightTabOnRewardsChangesNothing",
     From::PostRewards,
     Trigger::RightTab,
     S::Rewards,
     false,
     {S::Rewards},
     ""},
    {"ExitInstructionOpensVoting",
     From::Instruction,
     Trigger::ExitInstruction,
     S::Voting,
     false,
     {S::Voting},
     ""},
    {"LiveCardOpensItsVoting",
     From::LiveResults,
     Trigger::LiveCardTapped,
     S::Voting,
     true,
     {S::Voting},
     "live"},
};

// The generator names each case after its row, so a single transition can be picked with a gtest
// filter instead of by its index.
INSTANTIATE_TEST_SUITE_P(Controller, StateTableTest, ::testing::ValuesIn(Transitions),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace touchline::testing
