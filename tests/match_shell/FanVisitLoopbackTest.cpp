// The match game as a fan meets it, against the reference server on loopback: their answers
// kept, no vote for nobody, no blank screen, the winners and the score within reach, and a back
// key that closes what is open before it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "module/common/UnixSeconds.h"
#include "module/match/data/TargetStatus.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/PrizePopupView.h"
#include "module/match/ui/WinnerRow.h"
#include "platform/runtime/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/FanVisitFixture.h"

namespace touchline::testing {
namespace {

using S = MotmScreen;
using platform::KeyCode;

// The server's one match with two winners.
constexpr const char* TwoWinnersMatch = "match-02";
// Serves both to delay the answer to a vote and to count the votes posted, so the two uses cannot
// drift apart.
constexpr const char* VotePath = "/game/argame2/score";

class FanVisitLoopbackTest : public FanVisitFixture {
 protected:
  // Looked up anew on each call, since Restart replaces the scene's objects. The result is
  // dereferenced unchecked, so the scene must have been started first.
  PlayerHighlightCard& Highlight() { return *PlayerHighlightCard::Instance(runtime); }
  MultipleWinnerView& Winners() { return Get<MultipleWinnerView>("multipleWinnerView"); }

  // Taps the middle of the object's rectangle, taken from two opposite corners: (100, 200) and
  // (300, 260) give (200, 230). The input gets a point and not the object, so a hidden or covered
  // object does not necessarily receive the tap. The object must have a RectTransform.
  void TapAt(platform::Object& object) {
    const auto corners = object.GetComponent<platform::RectTransform>()->WorldCorners();
    const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                   (corners[0].y + corners[2].y) / 2};
    runtime.GetInput().PointerDownAt(centre);
    runtime.GetInput().PointerUpAt(centre);
    Tick();
  }

  // On the results, a tap on the several-winners marker of the match with two winners.
  void TapTheTwoWinnersMarker() {
    TapMenuAndLetItClose("allResults");
    // With fewer matches than slots the wheel repeats them, so several cards may show this match.
    // Any of them will do, and the last one found is kept.
    MatchCardView* card = nullptr;
    for (MatchCardView* slot : Results().CarouselCards) {
      // Cards that are off are skipped, and the model is tested before its name is read because a
      // slot may have none.
      if (slot->GetObject().ActiveSelf() && slot->CurrentDataModel &&
          slot->CurrentDataModel->TargetName == TwoWinnersMatch) {
        card = slot;
      }
    }
    ASSERT_NE(card, nullptr) << "no card shows " << TwoWinnersMatch;
    ASSERT_TRUE(card->MultipleWinner->ActiveInHierarchy());
    TapAt(*card->MultipleWinner);
    Settle();
  }

  // Every button Tab reaches lies inside `popup`.
  void ExpectFocusInside(const platform::Object& popup) {
    const auto buttons = runtime.GetSystem<platform::KeyboardFocus>().FocusableButtons();
    // With no focusable button at all the loop below would check nothing and pass.
    EXPECT_FALSE(buttons.empty());
    for (const platform::Button* button : buttons) {
      EXPECT_TRUE(button->GetObject().IsChildOf(popup))
          << button->GetObject().Name() << " behind " << popup.Name();
    }
  }
};

TEST_F(FanVisitLoopbackTest, AStoredNoSurvivesTwoStartsAndTheVoteCarriesIt) {
  preferences->SetInt("share_data", 0);
  StartLive();
  EXPECT_EQ(preferences->GetInt("share_data", -1), 0);
  // Drops the scene and the runtime's context but keeps the preferences, so the second start has
  // only the stored answer to go by.
  Restart();
  StartLive();
  EXPECT_EQ(preferences->GetInt("share_data", -1), 0);
  EXPECT_EQ(Get<platform::CanvasGroup>("blur").Alpha(), 1.0f) << "the leaderboard stays covered";

  Tap("voteButton");
  Settle(0.3);
  Tap("confirmButton");
  ASSERT_TRUE(Await([&] { return logged.Contains(VotingScreen::RequestCompleteMessage); }));
  const auto vote = server->VoteOf(LiveMatch, "vorn-1");
  ASSERT_TRUE(vote.has_value());
  // The refusal travels with the vote: share_data of 0 arrives at the server as a vote that is not
  // valid. The vote itself is still recorded, as the check above shows.
  EXPECT_FALSE(vote->valid);
}

TEST_F(FanVisitLoopbackTest, PredictInPostModeSaysWhatComesNextAndPostsAndStoresNothing) {
  StartPost();
  Tap("leftTab");
  Settle();
  ASSERT_EQ(Controller().CurrentScreen(), S::Voting);
  EXPECT_EQ(Group("emptyState").Alpha(), 1.0f);
  EXPECT_EQ(Group("Carousel").Alpha(), 0.0f);
  EXPECT_EQ(Get<platform::Text>("emptyCaption").Value(), VotingScreen::NextMatchCaption);
  // The server's upcoming matches follow the one that has just ended.
  EXPECT_EQ(Get<platform::Text>("emptyTitle").Value(), "Matchday 8");

  // Nothing can vote: the button, its key, its spot on the screen, its handler.
  EXPECT_FALSE(Highlight().VoteButtonTakesTaps());
  for (const platform::Button* button :
       runtime.GetSystem<platform::KeyboardFocus>().FocusableButtons()) {
    EXPECT_NE(button->GetObject().Name(), "voteButton");
  }
  // Four ways to vote follow: the key, a tap where the button would be, and direct calls of both
  // handlers. The handlers have to refuse by themselves, since the calls go past the hidden
  // button.
  Press(KeyCode::Return);
  TapAt(*Highlight().voteButton);
  Highlight().OnClickVote();
  Highlight().OnClickConfirmVote();
  Settle();
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
  // A vote kept on the device would have a key starting with "vote-", so none may exist for any
  // match.
  for (const std::string& key : preferences->Keys()) EXPECT_FALSE(key.starts_with("vote-")) << key;
  // The space after the path ends the match there, so a request to a longer path with the same
  // beginning is not counted.
  EXPECT_EQ(Served(std::string("POST ") + VotePath + " "), 0);
  EXPECT_NE(Get<platform::Text>("snackBarText").Value(), VotingScreen::VotedMessage);
}

TEST_F(FanVisitLoopbackTest, TheAcceptedMarkGoesToTheMatchThePostWasFor) {
  // The server holds the answer while the fan goes on to another match.
  server->SetFault(VotePath,
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(1500)});
  StartLive();
  Tap("voteButton");
  Settle(0.3);
  Tap("confirmButton");
  Controller().OnShowVotingScreen("match-01");
  // The screen has already moved on while the vote is still unanswered. This is the situation
  // under test, so the test stops if it was not reached.
  ASSERT_EQ(Voting().gameID, "match-01");
  ASSERT_TRUE(Await([&] { return logged.Contains(VotingScreen::RequestCompleteMessage); }));
  // The mark is a 0 stored under the name of the match. It must be there for the match voted on,
  // while match-01, merely on screen when the answer came, still reads as missing.
  EXPECT_EQ(preferences->GetInt(LiveMatch, -1), 0);
  EXPECT_EQ(preferences->GetInt("match-01", -1), -1);
}

TEST_F(FanVisitLoopbackTest, PastGamesFromTheLeaderboardShowsTheResults) {
  StartPost();
  Tap("rightTab");
  Settle();
  ASSERT_EQ(ShownScreens(), (std::set<S>{S::Leaderboard}));
  TapMenuAndLetItClose("pastGames");
  EXPECT_EQ(Controller().CurrentScreen(), S::AllResult);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::AllResult}));
}

TEST_F(FanVisitLoopbackTest, AHistoryFiveSecondsLateLeavesTheFanOnRewards) {
  BeASeededFan();
  // Set before the start, because the history is requested during the visit. Five seconds leave
  // enough time to get to the rewards screen first.
  server->SetFault("/game/argame2/marrowind/history",
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(5000)});
  StartPost();
  TapMenuAndLetItClose("rewards");
  ASSERT_EQ(ShownScreens(), (std::set<S>{S::Rewards}));
  // If the history were already in, the rest would not show what a late answer does to the screen.
  ASSERT_FALSE(Controller().userHistoryModel.has_value()) << "the history came early";

  ASSERT_TRUE(Await([&] { return Controller().userHistoryModel.has_value(); }));
  Settle();
  EXPECT_EQ(Controller().CurrentScreen(), S::Rewards);
  EXPECT_EQ(ShownScreens(), (std::set<S>{S::Rewards}));
  // The late history is still stored for the results, although they are not on screen and must not
  // come to the front.
  EXPECT_FALSE(Results().UserHistory.empty()) << "the answers still reach the results";
}

TEST_F(FanVisitLoopbackTest, ATapOnTheSeveralWinnersMarkerListsTheWinners) {
  StartLive();
  TapTheTwoWinnersMarker();
  ASSERT_TRUE(Winners().IsShown());
  std::vector<std::string> listed;
  for (const platform::Object* child : Find("popUp").Children()) {
    // The popup has other children besides the rows. Those have no WinnerRow and are passed over.
    if (const auto* row = child->GetComponent<WinnerRow>()) {
      listed.push_back(row->playerNumberAndName->Value());
    }
  }
  std::vector<std::string> expected;
  for (const MatchCardModel& match : Results().MatchCardData) {
    if (match.TargetName != TwoWinnersMatch) continue;
    // The type needs its namespace here, because inside this test the plain name Winners finds the
    // fixture's method.
    for (const touchline::Winners& winner : *match.Winners) {
      expected.push_back(winner.Number + " " + winner.Name);
    }
  }
  // Guards the comparison below, which would also hold for two empty lists.
  EXPECT_EQ(expected.size(), 2u);
  EXPECT_EQ(listed, expected);
}

TEST_F(FanVisitLoopbackTest, TheHeaderShowsTheScoreOfTheUsersScoreDocument) {
  BeASeededFan();
  const std::optional<int> score = ServerRequests(*server).UserScore(
      "fan01@fans.invalid", UnixSecondsText(runtime.GetWallClock()));
  ASSERT_TRUE(score.has_value());
  // The header reads "0" until the score arrives, so with a true score of 0 the wait below could
  // never end.
  ASSERT_GT(*score, 0) << "a fan with points shows the fault";
  StartLive();
  const platform::Text& header = Get<platform::Text>("score");
  ASSERT_TRUE(Await([&] { return header.Value() != "0"; }));
  EXPECT_EQ(header.Value(), std::to_string(*score));
}

TEST_F(FanVisitLoopbackTest, TheBackKeyClosesWhatIsOpenOneAtATimeAndThenLeaves) {
  StartLive();
  struct Step {
    const char* what;
    std::function<void()> open;
    std::function<bool()> isOpen;
    const char* popup;  // whose buttons alone Tab reaches while it is open, if any
  };
  // The steps share one visit and run in this order, each starting from the screen the previous
  // one left. The sharing popup step, for example, goes to the leaderboard, and the winners step
  // then reaches the results through the menu.
  const Step steps[] = {
      {"confirmation window", [&] { Tap("voteButton"); },
       [&] { return Highlight().ConfirmationWindowOpen(); }, nullptr},
      {"menu", [&] { Tap("menuButton"); }, [&] { return Header().isMenuOpen; }, nullptr},
      {"sharing popup",
       [&] {
         Tap("rightTab");
         Settle();
         Tap("settingsButton");
       },
       [&] { return PrefrencesPopUpScreen::Instance(runtime)->IsOpen(); }, "prefrencesPopUpScreen"},
      {"winners popup", [&] { TapTheTwoWinnersMarker(); }, [&] { return Winners().IsShown(); },
       "multipleWinnerView"},
      {"prize popup", [&] { PrizePopupView::Instance(runtime)->ShowPrizePopUp(); },
       [&] { return PrizePopupView::Instance(runtime)->IsOpen(); }, "prizePopup"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.open();
    Settle();
    ASSERT_TRUE(step.isOpen());
    if (step.popup != nullptr) ExpectFocusInside(Find(step.popup));
    Press(KeyCode::Escape);
    // Checked before Settle, so the popup has to count as closed as soon as the key is handled,
    // not when its fade ends.
    EXPECT_FALSE(step.isOpen());
    EXPECT_FALSE(runtime.QuitRequested());
    Settle();
  }
  // Nothing is open any more, so the same key now leaves the game.
  Press(KeyCode::Escape);
  EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace touchline::testing
