// The header bar: the drop-down menu's timing, the marked menu button, Predict only in live
// mode, the score and the sponsor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/match/ui/ServerLoadImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;

// Runs the header inside the whole match game scene in simulated time. Each test goes through
// ReachPostMode first, then taps objects by name, raises an event or sets a flag, and reads back
// what the header shows. An open menu is judged by two signs that must agree, the isMenuOpen flag
// and the menu group's raycast blocking, because its opacity lags behind both while it fades.
class HeaderTest : public ShellFixture {
 protected:
  bool MenuTakesTaps() { return Group("menuView").BlocksRaycasts(); }
};

// Menu taps at given times (seconds after the first), and whether it is open just after each
// check time.
struct MenuTiming {
  const char* name;
  // Both lists must be in ascending time order, as the test walks each once from the front. A tap
  // later than the last check is never made.
  std::vector<double> taps;
  std::vector<std::pair<double, bool>> openAt;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const MenuTiming& timing, std::ostream* os) {
  *os << timing.name;
}

class MenuTimingTest : public HeaderTest, public ::testing::WithParamInterface<MenuTiming> {};

// Plays taps and checks on one clock, a hundredth of a second at a time, until the checks run out.
// The 1e-9 absorbs the rounding of summed steps, so an event due at 1 s isn't put off by a frame.
TEST_P(MenuTimingTest, MenuIsOpenWhenExpected) {
  ReachPostMode();
  const MenuTiming& timing = GetParam();
  const double start = runtime.Time();
  std::size_t tap = 0;
  std::size_t check = 0;
  while (check < timing.openAt.size()) {
    const double now = runtime.Time() - start;
    if (tap < timing.taps.size() && now + 1e-9 >= timing.taps[tap]) {
      Tap("menuButton");
      ++tap;
      // A tap runs a frame of its own, so the clock is read again before anything else is
      // compared. Taps go before checks due at the same moment.
      continue;
    }
    if (now + 1e-9 >= timing.openAt[check].first) {
      EXPECT_EQ(Header().isMenuOpen, timing.openAt[check].second) << "at " << now << " s";
      EXPECT_EQ(MenuTakesTaps(), timing.openAt[check].second) << "at " << now << " s";
      ++check;
      continue;
    }
    Tick(0.01);
  }
}

// In the second case the menu reopens at 2 s yet is shut at 3.05 s, by the close set at 0 s. The
// check at 5.5 s lies past 2 + 3 = 5 s, so a later close must not open it again.
const MenuTiming MenuTimings[] = {
    {"LeftAloneClosesAfterThreeSeconds", {0}, {{0.3, true}, {2.9, true}, {3.05, false}}},
    // The first opening's HideMenu is never cancelled by the close.
    {"OpenCloseOpenClosesAtThreeSeconds",
     {0, 1, 2},
     {{0.5, true}, {1.5, false}, {2.5, true}, {2.95, true}, {3.05, false}, {5.5, false}}},
    {"ClosedByTapStaysClosed", {0, 1}, {{1.1, false}, {3.5, false}}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Header, MenuTimingTest, ::testing::ValuesIn(MenuTimings),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HeaderTest, MenuFadesInAQuarterSecondAndAnEntryTapLeavesItOpen) {
  ReachPostMode();
  Tap("menuButton");
  EXPECT_TRUE(MenuTakesTaps()) << "it takes taps at once";
  RunFor(0.3);
  EXPECT_EQ(Group("menuView").Alpha(), 1.0f);
  Tap("leaderboad");
  EXPECT_EQ(Controller().CurrentScreen(), S::Leaderboard);
  EXPECT_TRUE(Header().isMenuOpen);
  // Well under 3 s have passed since the opening, so this tap closes the menu, not its own timer.
  Tap("menuButton");
  EXPECT_FALSE(MenuTakesTaps()) << "it lets taps through at once";
  RunFor(0.3);
  EXPECT_EQ(Group("menuView").Alpha(), 0.0f);
}

TEST_F(HeaderTest, CurrentScreensMenuButtonIsMarked) {
  ReachPostMode();
  struct Row {
    S screen;
    const char* button;
  };
  const Row rows[] = {{S::Instruction, "allResults"},
                      {S::AllResult, "allResults"},
                      {S::Voting, "predict"},
                      {S::Leaderboard, "leaderboad"},
                      {S::Rewards, "rewards"}};
  HeadlineArea& header = Header();
  const std::pair<const char*, std::shared_ptr<const platform::Sprite>> looks[] = {
      {"allResults", header.allresultsActive},
      {"predict", header.predictActive},
      {"leaderboad", header.leaderboardActive},
      {"rewards", header.rewardsActive}};
  // Same order as looks, since one index reads both.
  const std::shared_ptr<const platform::Sprite> inactive[] = {
      header.allresultsInActive, header.predictInActive, header.leaderboardInActive,
      header.rewardsInActive};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(MotmScreenName(row.screen)));
    // Raised on the header itself, so the marking is tested without the controller changing
    // screens.
    header.SetCurrentScreen.Raise(row.screen);
    EXPECT_EQ(header.currentScreen, row.screen);
    for (std::size_t i = 0; i < 4; ++i) {
      const auto& shown = Get<platform::Image>(looks[i].first).GetSprite();
      EXPECT_EQ(shown, std::string(looks[i].first) == row.button ? looks[i].second : inactive[i])
          << looks[i].first;
    }
  }
}

TEST_F(HeaderTest, InstructionScreenMarksAllResults) {
  ReachPostMode();
  Controller().OnShowInstructionScreen();
  EXPECT_EQ(Header().currentScreen, S::Instruction);
  EXPECT_EQ(Get<platform::Image>("allResults").GetSprite(), Header().allresultsActive);
  // Were both sprites the same, the check above would pass for an unmarked button too.
  EXPECT_NE(Header().allresultsActive, Header().allresultsInActive);
}

TEST_F(HeaderTest, PredictIsHiddenInPostModeAndShowsAtTheNextAnnouncementInLiveMode) {
  ReachPostMode();
  for (const char* screen : {"rightTab", "leftTab"}) {
    Tap(screen);
    EXPECT_FALSE(Find("predict").ActiveSelf()) << "after " << screen;
  }
  // Setting the flag announces nothing; the header catches up at the next screen change, here the
  // tap on the right tab.
  Controller().IsGameLive = true;
  EXPECT_FALSE(Find("predict").ActiveSelf()) << "nothing announced yet";
  Tap("rightTab");
  EXPECT_TRUE(Find("predict").ActiveSelf());
}

TEST_F(HeaderTest, ScoreComesFromTheFirstUsersScoreAndEmptyModelsLeaveIt) {
  ReachPostMode();
  platform::Text& score = Get<platform::Text>("score");
  UserModel model;
  model.scores.resize(2);
  model.scores[0].users.resize(2);
  // Three different numbers tell the sources apart: 42 is the first user's, 7 the second's, 99 the
  // total of the entry.
  model.scores[0].users[0].score.score = 42;
  model.scores[0].users[1].score.score = 7;
  model.scores[0].score = 99;
  DataDispatcher::Instance(runtime)->UserModelReceived.Raise(model);
  EXPECT_EQ(score.Value(), "42");
  // Two kinds of empty: no scores at all, then a first score without users. Neither may clear the
  // 42.
  DataDispatcher::Instance(runtime)->UserModelReceived.Raise(UserModel{});
  model.scores[0].users.clear();
  DataDispatcher::Instance(runtime)->UserModelReceived.Raise(model);
  EXPECT_EQ(score.Value(), "42");
}

}  // namespace
}  // namespace touchline::testing
