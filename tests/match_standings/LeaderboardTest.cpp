// The leaderboard screen in the match game's scene: tabs and blur, the two tables, the snack bar,
// the keyboard and the dump.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/PlayerScoreTableRow.h"
#include "module/match/ui/UserScoreTableRow.h"
#include "platform/json/StateWriter.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/match_standings/StandingsFixture.h"

namespace touchline::testing {
namespace {

// What a scene reference points at; the scene sets every one the tests read.
template <class T>
T& Ref(const platform::WeakRef<T>& ref) {
  T* target = ref.Get();
  // ASSERT macros need a void function, and this one returns a reference. A reference the scene
  // left unset therefore ends the whole test program instead of failing one test.
  if (target == nullptr) std::abort();
  return *target;
}

class LeaderboardTest : public StandingsFixture {
 protected:
  float BlurAlpha() { return Group("blur").Alpha(); }
  // Shown means both usable and drawn almost opaque, so a button in the middle of a fade counts as
  // hidden. Settle before asking.
  bool SettingsShown() {
    return Get<platform::Button>("settingsButton").IsInteractable() &&
           Get<platform::Image>("settingsButton").GetColor().a > 0.99f;
  }
  // Press and release both come before the single frame, so one call is one short key stroke.
  void Key(platform::KeyCode key) {
    runtime.GetInput().PressKey(key);
    runtime.GetInput().ReleaseKey(key);
    Tick();
  }
  // The users' rows the list shows now: rank to the row's view.
  std::map<int, const UserScoreTableRow*> UserRows() {
    std::map<int, const UserScoreTableRow*> rows;
    // The list counts rows from 0 while ranks start at 1. Rows without an object at the moment
    // give null and are left out, so for a long list the map can be smaller than RowCount.
    for (int i = 0; i < UsersList().RowCount(); ++i) {
      if (platform::Object* row = UsersList().RowObject(i)) {
        rows[i + 1] = row->GetComponent<UserScoreTableRow>();
      }
    }
    return rows;
  }
  std::vector<std::string> PlayerNames() {
    std::vector<std::string> names;
    for (platform::Object* row : Find("playerscoreRowsParent").Children()) {
      // Row objects that are switched off stay children of the parent. Counting them would report
      // players the table does not show.
      if (row->ActiveSelf()) {
        names.push_back(row->GetComponent<PlayerScoreTableRow>()->currentModel->Name);
      }
    }
    return names;
  }
  std::string State() {
    // WriteState adds its members to an object that is already open, so the braces around them
    // come from here.
    std::string out = "{";
    platform::StateWriter writer(out, false);
    Screen().WriteState(writer);
    return out + "}";
  }
};

// ---- Tabs and the blur ---------------------------------------------------------------------

struct BlurCase {
  const char* name;
  int stored;  // under share_data when the tabs are used; -2: nothing stored
  // The blur's opacity once the users' tab is back. It also decides whether the blur must catch
  // taps: at 1 it does, at 0 it lets them through.
  float usersBlur;
};

class BlurRules : public LeaderboardTest, public ::testing::WithParamInterface<BlurCase> {};

// Walks to the players' tab and back under one stored choice. The first half expects the same for
// every case, the second half depends on usersBlur.
TEST_P(BlurRules, PlayersTabIsAlwaysClearAndBackToUsersRestoresTheChoice) {
  const BlurCase& c = GetParam();
  OpenLeaderboard();
  if (c.stored == -2) {
    // The controller writes a choice of its own as the scene starts, so "nothing stored" has to be
    // made by deleting the key after the leaderboard is open. The other cases store their value at
    // this point for the same reason.
    preferences->DeleteKey("share_data");
  } else {
    preferences->SetInt("share_data", c.stored);
  }

  Tap("motmTab");
  Settle();
  EXPECT_EQ(BlurAlpha(), 0.0f);
  EXPECT_FALSE(Group("blur").BlocksRaycasts());
  EXPECT_EQ(Group("motmStandingTable").Alpha(), 1.0f);
  EXPECT_TRUE(Group("motmStandingTable").Interactable());
  EXPECT_EQ(Group("userscoresTable").Alpha(), 0.0f);
  // A table at opacity 0 can still catch taps, so being invisible is not enough: the hidden one
  // must also let raycasts pass to the table in view.
  EXPECT_FALSE(Group("userscoresTable").BlocksRaycasts());
  EXPECT_FALSE(SettingsShown());
  EXPECT_EQ(Get<platform::Image>("selectionTabBg").GetSprite(), Screen().motmSelected);
  // The selected tab's caption is black and the other one yellow; the second half of the test
  // expects them swapped.
  EXPECT_EQ(Ref(Screen().motmStandingText).GetColor(), Screen().black);
  EXPECT_EQ(Ref(Screen().userscoreText).GetColor(), Screen().yellow);

  Tap("userscoresTab");
  Settle();
  EXPECT_EQ(BlurAlpha(), c.usersBlur);
  EXPECT_EQ(Group("blur").BlocksRaycasts(), c.usersBlur == 1.0f) << "a clear blur lets drags by";
  EXPECT_EQ(Group("userscoresTable").Alpha(), 1.0f);
  EXPECT_TRUE(Group("userscoresTable").BlocksRaycasts());
  EXPECT_EQ(Group("motmStandingTable").Alpha(), 0.0f);
  EXPECT_TRUE(SettingsShown());
  EXPECT_EQ(Get<platform::Image>("selectionTabBg").GetSprite(), Screen().userscoresSelected);
  EXPECT_EQ(Ref(Screen().motmStandingText).GetColor(), Screen().yellow);
  EXPECT_EQ(Ref(Screen().userscoreText).GetColor(), Screen().black);
}

// A stored 1 is the one value that clears the blur. OddValue stores 2, which would wrongly count
// as consent if the screen merely tested for a value other than zero.
INSTANTIATE_TEST_SUITE_P(Choices, BlurRules,
                         ::testing::Values(BlurCase{"Shares", 1, 0.0f},
                                           BlurCase{"DoesNotShare", 0, 1.0f},
                                           BlurCase{"NotAsked", -2, 1.0f},
                                           BlurCase{"OddValue", 2, 1.0f}),
                         [](const auto& each) { return std::string(each.param.name); });

// The second tap comes while the slower clearing fade is still under way. If both fades kept
// running, the 0.5 s one would end last and leave the users' rows uncovered, so the newer fade has
// to win.
TEST_F(LeaderboardTest, BackToTheUsersBeforeThePlayersTabHasClearedTheBlurStillCoversThem) {
  OpenLeaderboard();
  preferences->SetInt("share_data", 0);
  Tap("userscoresTab");
  Settle();
  ASSERT_EQ(BlurAlpha(), 1.0f);
  Tap("motmTab");        // clears over 0.5 s
  Tap("userscoresTab");  // covers again over 0.25 s
  Settle();
  EXPECT_EQ(BlurAlpha(), 1.0f);
}

TEST_F(LeaderboardTest, AtTheStartTheScreenFollowsTheChoiceTheControllerHasWritten) {
  // The controller writes its own choice as it starts; a screen starting after it reads that.
  preferences->SetInt("tutorial_complete", 0);
  StartScene();
  // The test never stores share_data, and the default of -1 would show if nobody had. The 1
  // therefore comes from the start of the scene.
  EXPECT_EQ(preferences->GetInt("share_data", -1), 1);
  Settle();
  EXPECT_EQ(BlurAlpha(), 0.0f);
}

TEST_F(LeaderboardTest, AnAnswerInThePopupMovesTheBlurAtOnceAndTheSnackBarFollowsItsClose) {
  OpenLeaderboard();
  Tap("settingsButton");
  Settle();
  ASSERT_EQ(Group("prefrencesPopUpScreen").Alpha(), 1.0f);

  Tap("no");
  // 0.3 s lies between two limits: the blur's 0.25 s fade is over, but the popup's 0.5 s wait is
  // not, so the snack bar must still be at 0.
  RunFor(0.3);
  EXPECT_EQ(BlurAlpha(), 1.0f) << "covered within its 0.25 s fade";
  EXPECT_EQ(Group("snackbar").Alpha(), 0.0f) << "nothing before the popup has gone";
  // With the 0.3 s above this makes 1.3 s since the tap, just past the 0.5 + 0.5 + 0.25 = 1.25 s
  // that the whole sequence takes.
  RunFor(1);  // the 0.5 s wait, the popup's 0.5 s fade, the snack bar's 0.25 s
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 0.0f);
  EXPECT_EQ(Group("snackbar").Alpha(), 1.0f);
  RunFor(3);
  EXPECT_EQ(Group("snackbar").Alpha(), 0.0f);

  Tap("settingsButton");
  Settle();
  Tap("yes");
  // Clearing takes 0.5 s, twice as long as covering, hence the longer wait than after "no".
  RunFor(0.6);
  EXPECT_EQ(BlurAlpha(), 0.0f);
  EXPECT_FALSE(Group("blur").BlocksRaycasts());
}

TEST_F(LeaderboardTest, OnlyAClosedAnswerBringsTheSnackBarNotAHideTheControllerRaises) {
  OpenLeaderboard();
  Popup().HideScreen.Raise();  // as the controller does in live mode
  // Long enough for the popup's 0.5 s fade and the snack bar's 0.25 s, so a snack bar brought by
  // this hide would be in view by now.
  Settle(0.8);
  EXPECT_EQ(Group("snackbar").Alpha(), 0.0f) << "no choice was made";

  Tap("settingsButton");
  Settle();
  Tap("yes");
  // This hide must not swallow the answer just given: the snack bar still has to follow it.
  Popup().HideScreen.Raise();  // a hide in the half second before the popup's own close
  Settle(1.5);
  EXPECT_EQ(Group("snackbar").Alpha(), 1.0f);
  EXPECT_FALSE(Group("snackbar").BlocksRaycasts()) << "the snack bar never takes the rows' taps";
}

TEST_F(LeaderboardTest, EveryShowingAsksForTheLeaderboard) {
  int requests = 0;
  ReachPostMode();
  // Subscribed after post mode is reached, so requests made while the scene starts are not
  // counted.
  DataFetcher::Instance(runtime)->LeaderBoardData.Subscribe(Screen(), [&] { ++requests; });
  TapMenu("leaderboad");
  // The tap goes through the menu, so its opening time is added to the time the screens need.
  Settle(HeadlineArea::MenuOpenSeconds + 0.5);
  Tap("rightTab");  // to the results
  Settle();
  // Leaving for the results must not ask again; the count goes to 2 once the leaderboard is shown
  // a second time.
  EXPECT_EQ(requests, 1);
  Tap("rightTab");  // and back
  Settle();
  EXPECT_EQ(requests, 2);
}

// ---- The tables ----------------------------------------------------------------------------

struct RowCountCase {
  int count;
  bool scrolls;
  // Differs from count above ten: 12 players arrive and 10 rows are shown, while the users' list
  // keeps all 12.
  std::size_t playerRowsShown;
};

class RowThreshold : public LeaderboardTest, public ::testing::WithParamInterface<RowCountCase> {};

TEST_P(RowThreshold, MoreThanFiveRowsScrollAndTheTallyShowsAtMostTen) {
  const RowCountCase& c = GetParam();
  OpenLeaderboard();
  // Both tables get the same number of entries, so one scrolls value serves for the two of them.
  UsersArrive(Users(c.count));
  PlayersArrive(Players(c.count));
  EXPECT_EQ(UsersList().RowCount(), c.count);
  EXPECT_EQ(UsersList().ScrollEnabled(), c.scrolls);
  EXPECT_EQ(PlayersView().ScrollEnabled(), c.scrolls);
  EXPECT_EQ(PlayerNames().size(), c.playerRowsShown);
}

// 5 and 6 lie on either side of the scrolling limit, 12 goes past the ten rows of the tally, and 0
// covers empty documents.
INSTANTIATE_TEST_SUITE_P(Counts, RowThreshold,
                         ::testing::Values(RowCountCase{0, false, 0}, RowCountCase{5, false, 5},
                                           RowCountCase{6, true, 6}, RowCountCase{12, true, 10}),
                         [](const auto& each) { return std::to_string(each.param.count); });

TEST_F(LeaderboardTest, UsersRowsShowRankNameAndPointsInTheServersOrder) {
  OpenLeaderboard();
  // The loading text stands in until users arrive, then has 0.3 s to fade out.
  EXPECT_EQ(Get<platform::Text>("loading").GetColor().a, 1.0f);
  // The second argument is the requester's index from 0, so 1 makes rank 2 the bold row below.
  UsersArrive(Users(3, 1));
  Settle(0.3);
  EXPECT_EQ(Get<platform::Text>("loading").GetColor().a, 0.0f);
  const auto rows = UserRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(*rows.at(1)->CurrentModel(), (UserScoreTableRowModel{"Fan 1", "1", false, "100"}));
  EXPECT_EQ(*rows.at(2)->CurrentModel(), (UserScoreTableRowModel{"Fan 2", "2", true, "99"}));
  EXPECT_EQ(Ref(rows.at(2)->playerName).Style(), platform::FontStyle::Bold);
  EXPECT_EQ(Ref(rows.at(2)->score).Style(), platform::FontStyle::Bold);
  EXPECT_EQ(Ref(rows.at(3)->standing).Style(), platform::FontStyle::Normal);

  // A document without groups empties the list.
  UsersArrive(LeaderboardModel{});
  EXPECT_EQ(UsersList().RowCount(), 0);
  EXPECT_TRUE(UserRows().empty());
}

TEST_F(LeaderboardTest, OnlyTheRequestersRowIsBoldWhereverScrollingShowsIt) {
  OpenLeaderboard();
  // Index 23 is rank 24, far enough down that the list has to scroll to it.
  UsersArrive(Users(40, 23));
  // Checks every row that has an object now and returns how many are bold. The model and the
  // text's style are checked separately, since a reused row could take the new model and keep the
  // old style.
  const auto check = [&](const std::string& where) {
    int bold = 0;
    for (const auto& [rank, row] : UserRows()) {
      const bool isBold = row->CurrentModel()->IsBold;
      bold += isBold ? 1 : 0;
      EXPECT_EQ(isBold, rank == 24) << where << ", rank " << rank;
      EXPECT_EQ(Ref(row->playerName).Style(),
                isBold ? platform::FontStyle::Bold : platform::FontStyle::Normal)
          << where << ", rank " << rank;
      EXPECT_EQ(row->CurrentModel()->Standing, std::to_string(rank));
    }
    return bold;
  };
  // No bold row at the top: rank 24 has no row object yet.
  EXPECT_EQ(check("top"), 0);
  // Rows are reused: the bold one passes through several objects on the way down and back.
  for (float offset : {1000.0f, 2600.0f, 3600.0f, 2900.0f, 0.0f, 3000.0f}) {
    UsersList().ScrollTo(offset);
    check("at " + std::to_string(offset));
  }
  UsersList().ScrollTo(3000);
  // The loop above ignores the returned count and would also pass if the bold row never turned up.
  // This makes sure that it is really among the rows at one offset.
  EXPECT_EQ(check("at 3000"), 1);
}

TEST_F(LeaderboardTest, PlayerRowsTakeTheirRankFromTheirPlaceAndTheirHeadshotFromTheLookup) {
  OpenLeaderboard();
  auto picture = std::make_shared<platform::Texture2D>(4, 4);
  std::vector<LeaderboardPlayerDetails> tally = Players(7);
  // Put into the lookup before the tally arrives, so that the row can find it when it is filled.
  // Index 1 is playerRow1, which shows rank 2.
  DataDispatcher::UltimateHeadshotLookup(runtime)[tally[1].HeadShotURL] = picture;
  PlayersArrive(tally);
  Tap("motmTab");
  Settle();

  auto& second = Get<PlayerScoreTableRow>("playerRow1");
  EXPECT_EQ(Ref(second.standing).Value(), "2");
  EXPECT_EQ(Ref(second.playerName).Value(), "Player 2");
  EXPECT_EQ(Ref(second.score).Value(), "19");
  EXPECT_EQ(Ref(second.playerHeadShot).Texture(), picture);
  auto& first = Get<PlayerScoreTableRow>("playerRow0");
  EXPECT_EQ(Ref(first.playerHeadShot).Texture(), first.tempTexture)
      << "not downloaded: placeholder";
  // Without this the comparison above would also hold if both textures were null.
  EXPECT_NE(first.tempTexture, nullptr);

  // A shorter tally leaves no player of the old one behind.
  PlayersArrive(Players(3));
  // Four of the seven rows must go out of use; PlayerNames would still list them if they stayed
  // active.
  EXPECT_EQ(PlayerNames(), (std::vector<std::string>{"Player 1", "Player 2", "Player 3"}));
}

// ---- Pointer and keyboard ------------------------------------------------------------------

TEST_F(LeaderboardTest, ARowScrolledOutOfTheViewportCannotBeTapped) {
  OpenLeaderboard();
  UsersArrive(Users(40));
  // Two and a half rows up: rows 0 and 1 are gone, and the viewport's upper edge cuts row 2 in the
  // middle.
  UsersList().ScrollTo(UsersList().RowHeight() * 2.5f);
  Tick();
  // Row 2 sits half above the viewport: its upper half is drawn over the column heads.
  platform::Object* row = UsersList().RowObject(2);
  ASSERT_NE(row, nullptr);
  const auto corners = row->GetComponent<platform::RectTransform>()->WorldCorners();
  // Corner 1 is the top left, so this point is 10 pixels below the row's upper edge, in the half
  // that is scrolled out. The next one is 30 pixels above its lower edge, in the visible half.
  const platform::Vector2 hidden{(corners[0].x + corners[2].x) / 2, corners[1].y - 10};
  const platform::Vector2 shown{(corners[0].x + corners[2].x) / 2, corners[0].y + 30};
  auto& ui = runtime.GetSystem<platform::UiSystem>();
  // A raycast may hit a text or image inside the row, so the hit's parents are searched for the
  // row itself.
  const auto within = [&](platform::Object* hit) {
    for (; hit != nullptr; hit = hit->Parent()) {
      if (hit == row) return true;
    }
    return false;
  };
  // Shows that the row takes hits at all. Without it the check of the hidden half would also pass
  // for a row that nothing can hit.
  EXPECT_TRUE(within(ui.RaycastAt(shown)));
  EXPECT_FALSE(within(ui.RaycastAt(hidden)));
}

TEST_F(LeaderboardTest, UpAndDownScrollTheUsersListOneRowOnlyWhileAFingerCouldDragIt) {
  OpenLeaderboard();
  UsersArrive(Users(40));
  const float row = UsersList().RowHeight();
  Key(platform::KeyCode::Down);
  Key(platform::KeyCode::Down);
  // Two strokes move the list by exactly two row heights, and Up takes back one. The offset of one
  // row is then the mark that each blocked case below must leave unchanged.
  EXPECT_EQ(UsersList().ScrollOffset(), 2 * row);
  Key(platform::KeyCode::Up);
  EXPECT_EQ(UsersList().ScrollOffset(), row);

  // Under the blur, on the players' tab or behind the popup the keys leave it alone.
  preferences->SetInt("share_data", 0);
  // Going to the players' tab and back makes the screen apply the choice just stored, so the blur
  // covers the list before the key is pressed.
  Tap("motmTab");
  Tap("userscoresTab");
  Settle();
  Key(platform::KeyCode::Down);
  EXPECT_EQ(UsersList().ScrollOffset(), row);
  // Sharing again, so the blur cannot be what stops the key here: the players' tab has to do it
  // alone.
  preferences->SetInt("share_data", 1);
  Tap("motmTab");
  Settle();
  Key(platform::KeyCode::Down);
  EXPECT_EQ(UsersList().ScrollOffset(), row);
  // Back on the users' tab with a clear blur, which leaves the popup as the one thing in the way.
  Tap("userscoresTab");
  Tap("settingsButton");
  Settle();
  Key(platform::KeyCode::Down);
  EXPECT_EQ(UsersList().ScrollOffset(), row);
}

TEST_F(LeaderboardTest, TabReachesBothTabsAndTheSettingsButtonWhileItIsShown) {
  OpenLeaderboard();
  // Collected into a set, so the test depends on which buttons can take focus and not on their
  // order.
  const auto names = [&] {
    std::set<std::string> found;
    for (platform::Button* button :
         runtime.GetSystem<platform::KeyboardFocus>().FocusableButtons()) {
      found.insert(button->GetObject().Name());
    }
    return found;
  };
  std::set<std::string> reached = names();
  EXPECT_TRUE(reached.contains("motmTab"));
  EXPECT_TRUE(reached.contains("userscoresTab"));
  EXPECT_TRUE(reached.contains("settingsButton"));

  Tap("motmTab");
  Settle();
  reached = names();
  EXPECT_TRUE(reached.contains("userscoresTab"));
  // On the players' tab the settings button is hidden, and the keyboard must not be able to land
  // on it.
  EXPECT_FALSE(reached.contains("settingsButton"));

  // Tab, Tab... and Return on the settings button opens the popup.
  Tap("userscoresTab");
  Settle();
  auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
  // Twenty strokes at most, so a button that cannot be reached ends in a failure instead of an
  // endless loop.
  for (int i = 0; i < 20 && (focus.Focused() == nullptr ||
                             focus.Focused()->GetObject().Name() != "settingsButton");
       ++i) {
    Key(platform::KeyCode::Tab);
  }
  // Guards against no focus at all. That the right button has it shows in the popup opening below.
  ASSERT_NE(focus.Focused(), nullptr);
  Key(platform::KeyCode::Return);
  Settle();
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 1.0f);
}

TEST_F(LeaderboardTest, TheDumpShowsBothTablesRowsAndTheBlur) {
  OpenLeaderboard();
  UsersArrive(Users(2, 0));
  PlayersArrive(Players(1));
  Settle();
  // The whole text is compared, so the order of keys and the form of numbers count, and a new key
  // in WriteState has to be added here. Requester index 0 makes Fan 1 bold, and headshot is false
  // because no picture was put into the lookup.
  EXPECT_EQ(State(),
            R"({"selectedTab":"users","blur":{"opacity":0,"blocksTaps":false},)"
            R"("users":{"count":2,"scrollEnabled":false,"rows":[)"
            R"({"rank":"1","name":"Fan 1","score":"100","bold":true},)"
            R"({"rank":"2","name":"Fan 2","score":"99","bold":false}]},)"
            R"("players":{"scrollEnabled":false,"rows":[)"
            R"({"rank":"1","name":"Player 1","count":"20","headshot":false}]},"snackbar":0})");
}

}  // namespace
}  // namespace touchline::testing
