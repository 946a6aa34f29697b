/*
 * Checks the data behind the result cards: which responses are credited as winners, with what
 * share of the votes, and which answer is shown as the user's own. The winners are computed
 * straight from built matches and compared as lines of text. The answers go through the running
 * results screen, where stored votes, feeds and histories meet in MatchCardData, so the order in
 * which a test supplies them is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/match_results/ResultsFixture.h"

namespace touchline::testing {
namespace {

// Puts each winner on one line, so a mismatch prints readably. Only the file name of the headshot
// address is kept; an address without a slash stays whole, because npos + 1 is 0.
std::vector<std::string> Describe(const std::vector<Winners>& winners) {
  std::vector<std::string> out;
  for (const Winners& w : winners) {
    out.push_back(w.Name + " #" + w.Number + " " + w.Position + " " + w.VotingPercent + "% " +
                  w.HeadshotUrl.substr(w.HeadshotUrl.rfind('/') + 1));
  }
  return out;
}

TEST(WinningPlayer, CorrectNamedResponsesWithTheirWholeShareOfAllVotes) {
  struct Case {
    const char* name;
    std::vector<Player> players;
    std::vector<std::string> winners;
  };
  // Shares are of all votes and rounded down: 30 of 40 is 75%, while 2 of 3 and 1 of 3 give 66%
  // and 33%, which need not add up to 100. The votes of the unnamed response still count in the
  // total, so 5 of 10 gives Bo Two 50%.
  const Case cases[] = {
      {"ShareOfAllVotesRoundedDown",
       {{"Ada One", 30, true}, {"Bo Two", 10}, {"Cy Three", 0}},
       {"Ada One #7 Forward 75% m-r0.png"}},
      {"TwoCorrectResponsesTwoWinners",
       {{"Ada One", 2, true}, {"Bo Two", 1, true}, {"Cy Three", 0}},
       {"Ada One #7 Forward 66% m-r0.png", "Bo Two #8 Forward 33% m-r1.png"}},
      {"NoCorrectResponseNoWinner", {{"Ada One", 2}, {"Bo Two", 1}}, {}},
      {"NoVotesAtAllGiveZero",
       {{"Ada One", 0, true}, {"Bo Two", 0}},
       {"Ada One #7 Forward 0% m-r0.png"}},
      {"AResponseWithoutANameIsNeverCredited",
       {{"", 5, true}, {"Bo Two", 5, true}},
       {"Bo Two #8 Forward 50% m-r1.png"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(AllResultScreen::WinningPlayer(
                  ResultsFixture::Game("m", MatchState::Finished, c.players))),
              c.winners)
        << c.name;
  }
}

class AnswersTest : public ResultsFixture {
 protected:
  void HistoryArrives(const std::string& target, const std::string& input) {
    UserHistory::UserHistoryModel history;
    UserHistory::Scores entry;
    entry.targetName = target;
    entry.input = input;
    history.scores.push_back(entry);
    // Raised on the dispatcher's own event, so the screen gets the history through its
    // subscription, with no request made.
    DataDispatcher::Instance(runtime)->UserHistoryModelReceived.Raise(history);
  }
  std::string AnswerOf(const std::string& target) {
    for (const MatchCardModel& model : Results().MatchCardData) {
      if (model.TargetName == target) return model.YourAnswer;
    }
    // Tells a match without a card from a card whose answer is empty.
    return "<no card>";
  }
  std::vector<targets> Games() {
    return {Game("m0", MatchState::Finished, {{"Ada One", 3, true}, {"Bo Two", 1}}),
            Game("m1", MatchState::Finished, {{"Cy Three", 3, true}, {"Di Four", 1}})};
  }
};

TEST_F(AnswersTest, TheHistorysAnswerStandsOverTheVoteStoredOnThisDevice) {
  StartResults();
  // A vote is stored under "vote-" and the match's name, and its value is a response id. Ids count
  // from r0, so m0-r1 is Bo Two. The vote for "gone" belongs to no match in the feed.
  preferences->SetString("vote-m0", "m0-r1");
  preferences->SetString("vote-m1", "m1-r0");
  preferences->SetString("vote-gone", "gone-r0");
  // A history before any feed is dropped.
  HistoryArrives("m0", "m0-r0");
  FeedArrives(Feed(Games()));
  // Still the stored vote: the early history named Ada One, and would show here if it had been
  // kept for later.
  EXPECT_EQ(AnswerOf("m0"), "Bo Two");
  EXPECT_EQ(AnswerOf("m1"), "Cy Three");

  HistoryArrives("m0", "m0-r0");
  EXPECT_EQ(AnswerOf("m0"), "Ada One") << "the history's answer, shown at once";
  EXPECT_EQ(AnswerOf("m1"), "Cy Three") << "no history entry: the device's vote";
  // The first answer the history gave stays.
  HistoryArrives("m0", "m0-r1");
  // m0-r1 would have turned the answer back to Bo Two.
  EXPECT_EQ(AnswerOf("m0"), "Ada One");
  // A history that names no known response changes nothing.
  HistoryArrives("m1", "unknown");
  EXPECT_EQ(AnswerOf("m1"), "Cy Three");

  // The next feed keeps the history's answers.
  FeedArrives(Feed(Games()));
  EXPECT_EQ(AnswerOf("m0"), "Ada One");
  EXPECT_EQ(Value(Card(0).yourAnswer), "Your prediction: Ada One");
  EXPECT_EQ(Card(0).winnerText->Value(), "One");
}

TEST_F(AnswersTest, AStoredVoteForAResponseTheFeedLacksGivesNoAnswer) {
  StartResults();
  preferences->SetString("vote-m0", "removed");
  FeedArrives(Feed(Games()));
  // "removed" is neither m0-r0 nor m0-r1, so the answer is empty and the card reads as if no vote
  // were stored.
  EXPECT_EQ(AnswerOf("m0"), "");
  EXPECT_EQ(Value(Card(0).yourAnswer), "You did not predict this match");
}

}  // namespace
}  // namespace touchline::testing
