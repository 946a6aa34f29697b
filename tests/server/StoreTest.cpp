/*
 * Drives the store directly, without a server, on a database in a temporary folder. One test
 * checks that votes in an older table layout are counted once the file is opened and that a later
 * save moves the count; the other checks that the ranking changes both with a new vote and with
 * the mere passing of a match's end. Times are passed in as arguments, so neither test waits for a
 * clock.
 */
#include "server/Store.h"

#include <gtest/gtest.h>

#include "platform/storage/SqliteDatabase.h"
#include "tests/support/TempFolder.h"

namespace touchline::server {
namespace {

using touchline::testing::TempFolder;

// Both constants are in milliseconds; an hour is 60 * 60 * 1000 = 3,600,000.
constexpr std::int64_t Hour = 3'600'000;
constexpr std::int64_t Now = 1'750'000'000'000;

// At Now the match has been running for an hour. "a" is marked correct from the start, so only the
// end time holds its score back.
Scenario OneMatch(double endTime) {
  ScenarioTarget match;
  match.targetName = "match-1";
  match.startTime = static_cast<double>(Now - Hour);
  match.endTime = endTime;
  for (const char* id : {"a", "b"}) {
    ScenarioResponse response;
    response.response = id;
    response.playerName = std::string("Player ") + id;
    response.correct = std::string(id) == "a";
    match.responses.push_back(response);
  }
  Scenario scenario;
  scenario.targets.push_back(match);
  return scenario;
}

StoredVote VoteFor(const std::string& session, const std::string& response, std::int64_t ts) {
  return {"match-1", "Fan " + session, session + "@fans.invalid", session, response, true, ts};
}

// A file written before votes carried their time stamp and before counts were kept.
TEST(StoreTest, OpensAFileOfTheEarlierLayoutWithItsVotesCounted) {
  TempFolder folder;
  {
    // The enclosing block drops the old handle before the store opens the same file.
    std::string error;
    auto old = platform::SqliteDatabase::Open(
        folder.Path(), Store::FileName,
        "CREATE TABLE votes(target TEXT NOT NULL, session_id TEXT NOT NULL, "
        "user_name TEXT NOT NULL, user_email TEXT NOT NULL, response TEXT NOT NULL, "
        "valid INTEGER NOT NULL, seeded INTEGER NOT NULL, first_ms INTEGER NOT NULL, "
        "updated_ms INTEGER NOT NULL, PRIMARY KEY(target, session_id));"
        "INSERT INTO votes VALUES('match-1', 'kept', 'Kept Fan', 'kept@fans.invalid', 'a', 1, 0, "
        "1, 1);",
        std::chrono::seconds(1), &error);
    ASSERT_NE(old, nullptr) << error;
  }
  Store store(folder.Path());
  store.LoadScenario(OneMatch(static_cast<double>(Now + Hour)), false);
  EXPECT_EQ(store.CountVotes()["match-1"]["a"], 1);

  // The vote moves from "a" to "b", so one count falls from 1 to 0 and the other rises from 0 to
  // 1.
  EXPECT_EQ(store.SaveVote(VoteFor("kept", "b", 100), Now), VoteOutcome::Stored);
  VoteCounts counts = store.CountVotes();
  EXPECT_EQ(counts["match-1"]["a"], 0);
  EXPECT_EQ(counts["match-1"]["b"], 1);
  // A ts of 99 is older than the stored 100, so the vote is turned away and "b" stays.
  EXPECT_EQ(store.SaveVote(VoteFor("kept", "a", 99), Now), VoteOutcome::Superseded);
  EXPECT_EQ(store.VoteOf("match-1", "kept")->response, "b");
}

// The kept ranking must follow the clock as well as the writes: a match that ends scores its
// winners without any write in between.
TEST(StoreTest, RankingFollowsWritesAndTheEndOfAMatch) {
  TempFolder folder;
  Store store(folder.Path());
  store.LoadScenario(OneMatch(static_cast<double>(Now + Hour)), true);
  ASSERT_EQ(store.SaveVote(VoteFor("first", "a", 1), Now), VoteOutcome::Stored);

  auto before = store.MatchStandings(Now);
  ASSERT_EQ(before->rows.size(), 1u);
  EXPECT_EQ(before->rows[0].score, 0);
  // Equal pointers mean the kept ranking was handed out again.
  EXPECT_EQ(store.MatchStandings(Now), before) << "ranked again without a change";

  ASSERT_EQ(store.SaveVote(VoteFor("second", "a", 1), Now), VoteOutcome::Stored);
  auto afterVote = store.MatchStandings(Now);
  EXPECT_EQ(afterVote->rows.size(), 2u);

  // The match ends at Now + 1 hour, so this call lies one hour past it.
  auto afterEnd = store.MatchStandings(Now + 2 * Hour);
  ASSERT_EQ(afterEnd->rows.size(), 2u);
  EXPECT_EQ(afterEnd->rows[0].score, 1);
  EXPECT_EQ(afterEnd->rows[0].sessionId, "first") << "ties go to whoever played first";
  EXPECT_EQ(afterEnd->rows[0].emails, std::vector<std::string>{"first@fans.invalid"});
}

}  // namespace
}  // namespace touchline::server
