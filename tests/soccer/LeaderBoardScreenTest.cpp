/*
 * Checks the path from leaderboard data to the rows on screen. The fixture builds a panel with a
 * row container and hands the screen MakeRow as its template; the tests raise models on the
 * screen's event and read the labels back through Shown. Replaced rows remain children until the
 * next frame, so the tests look at Shown for the immediate result and at the child count after a
 * Tick. The remaining tests cover the buttons, the conversion of a server board into a model and
 * the JSON keys of the records.
 */
#include "module/soccer/LeaderBoardScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/soccer/LeaderBoardData.h"
#include "module/soccer/LeaderBoardRow.h"
#include "module/soccer/SoccerLeaderboardFeed.h"
#include "platform/json/JsonParser.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

// The default comparison lets whole lists of rows be compared in one expectation, which also
// covers their order and number.
struct RowTexts {
  std::string rank, name, score;
  friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

void PrintTo(const RowTexts& row, std::ostream* out) {
  *out << "{" << row.rank << "|" << row.name << "|" << row.score << "}";
}

platform::Text& Label(platform::Object& row, std::string name) {
  auto& object = row.GetRuntime().CreateObject(std::move(name), &row);
  object.AddComponent<platform::RectTransform>();
  return object.AddComponent<platform::Text>();
}

// Stands in for the row template: the screen calls it for a new row and places the result under
// its container. The height of 50 gives the layout group something to stack.
platform::Object& MakeRow(platform::Runtime& runtime) {
  auto& row = runtime.CreateObject("Row");
  row.AddComponent<platform::RectTransform>().SetSizeDelta({0, 50});
  auto& texts = row.AddComponent<LeaderBoardRow>();
  // The row component holds plain pointers to its labels, so they are connected here by hand.
  texts.Rank = &Label(row, "Rank");
  texts.UserName = &Label(row, "UserName");
  texts.Score = &Label(row, "Score");
  return row;
}

class LeaderBoardScreenTest : public UiFixture {
 protected:
  platform::Object& panel = Element("LeaderBoardScreen", nullptr, 0, 0, 1080, 1200);
  // Uses panel as its parent and therefore has to be declared after it.
  platform::Object& rows = Element("Rows", &panel, 0, 0, 1000, 1000);
  LeaderBoardScreen* screen = nullptr;

  void SetUp() override {
    panel.AddComponent<platform::CanvasGroup>();
    rows.AddComponent<platform::VerticalLayoutGroup>().SetSpacing(10);
    screen = &panel.AddComponent<LeaderBoardScreen>();
    // Set before the first Tick, because the screen builds its sample rows when it starts in that
    // frame.
    screen->leaderBoardRow = MakeRow;
    screen->leaderBoardRowParent = &rows;
  }

  // The rows under the container that stay beyond this frame, top to bottom.
  std::vector<RowTexts> Shown() const {
    std::vector<RowTexts> shown;
    for (platform::Object* child : rows.Children()) {
      if (child->IsDestroyed()) continue;
      const auto* row = child->GetComponent<LeaderBoardRow>();
      if (row == nullptr) {
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and the walk goes on.
        ADD_FAILURE() << "a child without a LeaderBoardRow";
        continue;
      }
      shown.push_back({row->Rank->Value(), row->UserName->Value(), row->Score->Value()});
    }
    return shown;
  }
};

TEST_F(LeaderBoardScreenTest, StartShowsTheTwoSampleRowsStackedTopDown) {
  Tick();
  EXPECT_EQ(Shown(),
            (std::vector<RowTexts>{{"1. ", "username1", "12"}, {"2. ", "username2", "12"}}));
  ASSERT_EQ(screen->leaderDatas.size(), 2u);
  EXPECT_EQ(screen->leaderDatas[1].Name, "username2");

  const auto* first = rows.Child(0).GetComponent<platform::RectTransform>();
  const auto* second = rows.Child(1).GetComponent<platform::RectTransform>();
  // y grows upwards, so the largest y is the top edge: the first row touches the top of the
  // container.
  EXPECT_FLOAT_EQ(first->RectInParent().Max().y,
                  rows.GetComponent<platform::RectTransform>()->LocalRect().Max().y);
  // From the bottom of the first row to the top of the second, which is the spacing set in SetUp.
  EXPECT_FLOAT_EQ(first->RectInParent().y - second->RectInParent().Max().y, 10);
}

TEST_F(LeaderBoardScreenTest, EachModelReplacesEveryRowAndAnEmptyOneEmptiesTheList) {
  Tick();
  LeaderBoardModel model;
  // Ranks that skip, a negative rank, an empty name and scores of zero and below must appear as
  // given: the screen neither renumbers nor filters the rows.
  model.LeaderDatas = {{3, "Ada", 900}, {10, "Bo", 0}, {-1, "", -5}};
  screen->SetLeaderBoardScreen.Raise(model);
  // A second model in the same frame also removes the rows the first one just made.
  model.LeaderDatas.push_back({11, "Cy", 7});
  // Raising the event rebuilds the rows at once, so the result can be read without a frame in
  // between.
  screen->SetLeaderBoardScreen.Raise(model);
  EXPECT_EQ(
      Shown(),
      (std::vector<RowTexts>{
          {"3. ", "Ada", "900"}, {"10. ", "Bo", "0"}, {"-1. ", "", "-5"}, {"11. ", "Cy", "7"}}));
  Tick();
  // Two sample rows, three from the first model and four from the second were made; after the
  // frame only the last four are left.
  EXPECT_EQ(rows.ChildCount(), 4u);
  // Rows on their way out leave their place at once: the new first row is at the top.
  const auto* top = rows.Child(0).GetComponent<platform::RectTransform>();
  EXPECT_FLOAT_EQ(top->AnchoredPosition().y, 0);

  screen->SetLeaderBoardScreen.Raise(LeaderBoardModel{});
  // The rows count as gone right away, though the container is empty only after the next frame.
  EXPECT_TRUE(Shown().empty());
  EXPECT_TRUE(screen->leaderDatas.empty());
  Tick();
  EXPECT_EQ(rows.ChildCount(), 0u);
}

TEST_F(LeaderBoardScreenTest, ATemplateWithoutARowIsReportedNotFollowed) {
  // The return type is spelled out because a lambda would otherwise return the object by value and
  // not by reference.
  screen->leaderBoardRow = [](platform::Runtime& rt) -> platform::Object& {
    return rt.CreateObject("NotARow");
  };
  Tick();
  Tick();
  // The object that was no row must not stay in the container either.
  EXPECT_EQ(rows.ChildCount(), 0u);
  EXPECT_TRUE(logged.Contains("the row template has no LeaderBoardRow"));
}

TEST_F(LeaderBoardScreenTest, ButtonsRaiseBackAndPlayAgain) {
  int back = 0, again = 0;
  screen->Back.Subscribe(panel, [&] { ++back; });
  screen->PlayAgain.Subscribe(panel, [&] { ++again; });
  screen->OnClickBack();
  screen->OnClickPlayAgain();
  // One click against two, so that events connected the wrong way round would give different
  // counts.
  screen->OnClickPlayAgain();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(again, 2);
}

TEST(SoccerLeaderboardFeed, TheFirstGroupBecomesRowsRankedByPosition) {
  LeaderboardModel board;
  // A board without groups gives an empty model, so the conversion must not reach for the first
  // group unchecked.
  EXPECT_TRUE(SoccerLeaderboardFeed::ToLeaderBoardModel(board).LeaderDatas.empty());

  // The second group is there to be ignored: its user would otherwise appear as a third row.
  board.scores.resize(2);
  board.scores[0].users.resize(2);
  board.scores[0].users[0].userName = "Nils R.";
  board.scores[0].users[0].score.score = 4984;
  board.scores[0].users[0].score.targetName = "soccerar";
  board.scores[0].users[1].userName = "Finn W.";
  board.scores[0].users[1].score.score = 4974;
  board.scores[1].users.resize(1);
  board.scores[1].users[0].userName = "Other group";
  const LeaderBoardModel model = SoccerLeaderboardFeed::ToLeaderBoardModel(board);
  ASSERT_EQ(model.LeaderDatas.size(), 2u);
  // Ranks come from the position in the list plus one, since the board's users are given none
  // here.
  EXPECT_EQ(model.LeaderDatas[0].Rank, 1);
  EXPECT_EQ(model.LeaderDatas[0].Name, "Nils R.");
  EXPECT_EQ(model.LeaderDatas[0].Score, 4984);
  EXPECT_EQ(model.LeaderDatas[1].Rank, 2);
  EXPECT_EQ(model.LeaderDatas[1].Name, "Finn W.");
}

TEST(SoccerScoreRecords, MapTheirKeysIncludingTheCapitalisedSessionId) {
  const auto board = platform::ParseJson<LeaderBoardData>(
      R"({"scores":[{"targetName":"soccerar","score":9,"users":[{"userName":"Ada",)"
      R"("sessionId":"s-1","score":{"score":9,"targetName":"soccerar"}}]}]})");
  ASSERT_TRUE(board.Ok());
  ASSERT_EQ(board.Value.scores.size(), 1u);
  ASSERT_EQ(board.Value.scores[0].users.size(), 1u);
  EXPECT_EQ(board.Value.scores[0].users[0].score.score, 9);
  // An object without "scores" gives an empty list.
  EXPECT_TRUE(platform::ParseJson<LeaderBoardData>("{}").Value.scores.empty());

  // Both spellings are present with different values. The one with the capital D must be taken,
  // although the other follows it, so keys are matched by exact case.
  const auto user = platform::ParseJson<User>(
      R"({"userName":"Bo","sessionID":"s-2","sessionId":"other","score":{"score":4}})");
  ASSERT_TRUE(user.Ok());
  EXPECT_EQ(user.Value.userName, "Bo");
  EXPECT_EQ(user.Value.sessionID, "s-2");
  EXPECT_EQ(user.Value.score.score, 4);
}

}  // namespace
}  // namespace touchline::testing
