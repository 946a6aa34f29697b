#include "server/Store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/storage/SqliteDatabase.h"
#include "tests/support/Eventually.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/TempFolder.h"

namespace touchline::server {
namespace {

using touchline::testing::TempFolder;

// Both constants are in milliseconds; an hour is 60 * 60 * 1000 = 3,600,000.
constexpr std::int64_t Hour = 3'600'000;
constexpr std::int64_t Now = 1'750'000'000'000;

ScenarioTarget Match(const std::string& name, double endTime, const char* correct) {
  ScenarioTarget match;
  match.targetName = name;
  match.startTime = static_cast<double>(Now - Hour);
  match.endTime = endTime;
  for (const char* id : {"a", "b", "c"}) {
    ScenarioResponse response;
    response.response = id;
    response.playerName = std::string("Player ") + id;
    response.correct = std::string(id) == correct;
    match.responses.push_back(response);
  }
  return match;
}

Scenario OneMatch(double endTime) {
  Scenario scenario;
  scenario.seed = 5;
  scenario.targets.push_back(Match("match-1", endTime, "a"));
  return scenario;
}

// An ended match, one that ends in an hour (its answer already marked), and the season vote.
Scenario MatchDay() {
  Scenario scenario;
  scenario.seed = 6;
  scenario.targets.push_back(Match("match-1", static_cast<double>(Now - Hour / 2), "a"));
  scenario.targets.push_back(Match("match-2", static_cast<double>(Now + Hour), "b"));
  ScenarioTarget season = Match("pots", static_cast<double>(Now + 100 * Hour), "");
  season.kind = TargetKind::Season;
  scenario.targets.push_back(season);
  scenario.fanVotes.push_back({"match-1", "Seeded Fan", "seeded@fans.invalid", "seeded", "a"});
  return scenario;
}

StoredVote VoteFor(const std::string& session, const std::string& response, std::int64_t ts,
                   const std::string& target = "match-1") {
  return {target, "Fan " + session, session + "@fans.invalid", session, response, true, ts};
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The kept standings against a ranking of every stored vote, as of `now`.
void ExpectRankedFromEveryVote(Store& store, std::int64_t now) {
  std::vector<ScenarioTarget> matches = store.Targets(TargetKind::Match);
  Standings expected = Standings::Rank(matches, store.AllVotes(), now);
  std::shared_ptr<const Standings> kept = store.MatchStandings(now);
  ASSERT_EQ(kept->rows.size(), expected.rows.size());
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(kept->rows[i].sessionId, expected.rows[i].sessionId);
    EXPECT_EQ(kept->rows[i].score, expected.rows[i].score);
    EXPECT_EQ(Sorted(kept->rows[i].emails), Sorted(expected.rows[i].emails));
  }
}

// The kept counts against a count of every stored vote.
void ExpectCountedFromEveryVote(const Store& store) {
  VoteCounts expected;
  for (const StoredVote& vote : store.AllVotes()) ++expected[vote.targetName][vote.response];
  EXPECT_EQ(store.CountVotes(), expected);
}

using touchline::testing::Eventually;

enum class BackEnd { Sqlite, Postgres };

// Every case runs on both back ends; PostgreSQL on a fresh database of the run's cluster.
class StoreTest : public ::testing::TestWithParam<BackEnd> {
 protected:
  void SetUp() override {
    if (GetParam() == BackEnd::Sqlite) {
      url = StoreDatabase::UrlInFolder(folder.Path());
      return;
    }
    TOUCHLINE_POSTGRES_OR_SKIP(postgres);
    cluster = postgres;
    url = cluster->NewDatabase();
  }

  std::unique_ptr<Store> Open() const { return std::make_unique<Store>(url); }

  TempFolder folder;
  touchline::testing::PostgresCluster* cluster = nullptr;
  std::string url;
};

// The kept ranking must follow the clock as well as the writes: a match that ends scores its
// winners without any write in between.
TEST_P(StoreTest, RankingFollowsWritesAndTheEndOfAMatch) {
  auto store = Open();
  store->LoadScenario(OneMatch(static_cast<double>(Now + Hour)), true);
  ASSERT_EQ(store->SaveVote(VoteFor("first", "a", 1), Now), VoteOutcome::Stored);

  auto before = store->MatchStandings(Now);
  ASSERT_EQ(before->rows.size(), 1u);
  EXPECT_EQ(before->rows[0].score, 0);
  EXPECT_EQ(store->MatchStandings(Now), before) << "ranked again without a change";

  ASSERT_EQ(store->SaveVote(VoteFor("second", "a", 1), Now), VoteOutcome::Stored);
  auto afterVote = store->MatchStandings(Now);
  EXPECT_EQ(afterVote->rows.size(), 2u);

  auto afterEnd = store->MatchStandings(Now + 2 * Hour);
  ASSERT_EQ(afterEnd->rows.size(), 2u);
  EXPECT_EQ(afterEnd->rows[0].score, 1);
  EXPECT_EQ(afterEnd->rows[0].sessionId, "first") << "ties go to whoever played first";
  EXPECT_EQ(afterEnd->rows[0].emails, std::vector<std::string>{"first@fans.invalid"});
}

TEST_P(StoreTest, OlderSignedVotesAreRefusedAndCountsFollowTheOneThatCounts) {
  auto store = Open();
  store->LoadScenario(OneMatch(static_cast<double>(Now + Hour)), true);
  struct Step {
    const char* response;
    std::int64_t ts;
    VoteOutcome outcome;
    const char* stored;
  };
  const Step steps[] = {
      {"a", 100, VoteOutcome::Stored, "a"},
      {"b", 99, VoteOutcome::Superseded, "a"},  // a replayed older request
      {"b", 100, VoteOutcome::Stored, "b"},     // a change of mind within the second
      {"b", 100, VoteOutcome::Stored, "b"},     // a retry
      {"c", 101, VoteOutcome::Stored, "c"},
      {"a", 0, VoteOutcome::Superseded, "c"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.response) + " at " + std::to_string(step.ts));
    EXPECT_EQ(store->SaveVote(VoteFor("fan", step.response, step.ts), Now), step.outcome);
    EXPECT_EQ(store->VoteOf("match-1", "fan")->response, step.stored);
    VoteCounts counts = store->CountVotes();
    EXPECT_EQ(counts["match-1"].size(), 1u);
    EXPECT_EQ(counts["match-1"][step.stored], 1);
  }
}

// The standings and counts kept by each write equal what every stored vote gives, through
// changes of mind and of e-mail, votes on other kinds of target, corrected answers, moved
// times and matches that end.
TEST_P(StoreTest, KeptStandingsAndCountsEqualARankingOfEveryVote) {
  auto store = Open();
  store->LoadScenario(MatchDay(), true);
  std::int64_t now = Now;
  auto vote = [&](const StoredVote& stored) { store->SaveVote(stored, now += 10); };
  vote(VoteFor("ann", "a", 1, "match-2"));
  vote(VoteFor("ann", "a", 1));
  vote(VoteFor("bob", "b", 1));
  vote(VoteFor("bob", "a", 2));  // a change of mind onto the winner
  vote(VoteFor("cat", "a", 1));
  vote(VoteFor("cat", "c", 0));  // superseded
  StoredVote renamed = VoteFor("dan", "b", 1, "match-2");
  vote(renamed);
  renamed.userEmail = "dan@elsewhere.invalid";
  renamed.targetName = "match-1";
  vote(renamed);
  renamed.targetName = "match-2";
  vote(renamed);                         // the first address is in no vote any more
  vote(VoteFor("eve", "a", 1, "pots"));  // not a match: not ranked
  vote({"match-1", "No Mail", "", "nomail", "a", true, 1});
  ExpectRankedFromEveryVote(*store, now);
  ExpectCountedFromEveryVote(*store);

  store->SetCorrect("match-1", {"b"});
  ExpectRankedFromEveryVote(*store, now);
  vote(VoteFor("bob", "b", 3));  // onto the corrected winner, of a match that has ended
  ExpectRankedFromEveryVote(*store, now);

  // match-2 ends: its marked answer scores, first on a read at a later time, then again
  // after its times move back and forth.
  ExpectRankedFromEveryVote(*store, Now + 2 * Hour);
  store->SetTargetTimes("match-2", static_cast<double>(Now), static_cast<double>(Now + 3 * Hour));
  ExpectRankedFromEveryVote(*store, Now + 2 * Hour);
  store->SetTargetTimes("match-2", static_cast<double>(Now), static_cast<double>(Now + Hour));
  ExpectRankedFromEveryVote(*store, Now + 2 * Hour);
  ExpectCountedFromEveryVote(*store);

  // A reopened store (the next start) keeps them; a load of the scenario derives them again.
  store.reset();
  store = Open();
  ExpectRankedFromEveryVote(*store, Now + 2 * Hour);
  store->LoadScenario(MatchDay(), false);
  ExpectRankedFromEveryVote(*store, Now + 2 * Hour);
  ExpectCountedFromEveryVote(*store);
}

TEST_P(StoreTest, AScenarioIsLoadedOncePerDatabaseAndAResetForgetsTheUsers) {
  auto first = Open();
  EXPECT_EQ(first->ScenarioSeed(), std::nullopt);
  EXPECT_TRUE(first->LoadScenarioIfNone(OneMatch(static_cast<double>(Now + Hour))));
  ASSERT_EQ(first->SaveVote(VoteFor("kept", "a", 1), Now), VoteOutcome::Stored);
  first->SaveSharingChoice("kept@fans.invalid", false, Now);

  auto second = Open();
  EXPECT_FALSE(second->LoadScenarioIfNone(MatchDay()));
  EXPECT_EQ(second->ScenarioSeed(), 5u);
  EXPECT_EQ(second->Targets(TargetKind::Match).size(), 1u);
  EXPECT_EQ(second->VoteOf("match-1", "kept")->response, "a");
  EXPECT_EQ(*second->EmailsNotSharing(), std::set<std::string>{"kept@fans.invalid"});

  second->LoadScenario(MatchDay(), true);
  EXPECT_EQ(second->ScenarioSeed(), 6u);
  EXPECT_FALSE(second->VoteOf("match-1", "kept"));
  EXPECT_TRUE(second->EmailsNotSharing()->empty());
  EXPECT_EQ(second->SharingChoice("kept@fans.invalid"), std::nullopt);
}

TEST_P(StoreTest, ADatabaseOfANewerLayoutIsRefused) {
  Open().reset();
  {
    auto store = Open();
    store->LoadScenario(OneMatch(static_cast<double>(Now + Hour)), true);
  }
  // What a later server would have left: the version moved on.
  std::unique_ptr<StoreDatabase> database = StoreDatabase::Open(url);
  database->Connect()->Execute("UPDATE schema_version SET version = version + 1");
  EXPECT_THROW(Open(), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, StoreTest, ::testing::Values(BackEnd::Sqlite, BackEnd::Postgres),
                         [](const auto& each) {
                           return each.param == BackEnd::Sqlite ? "Sqlite" : "Postgres";
                         });

// A file written before votes carried their time stamp, before counts were kept and before
// the layout had a version.
TEST(StoreUpgradeTest, OpensAFileOfTheEarliestLayoutWithItsVotesCountedAndRanked) {
  TempFolder folder;
  {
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
  EXPECT_EQ(store.MatchStandings(Now + 2 * Hour)->rows.at(0).score, 1);

  EXPECT_EQ(store.SaveVote(VoteFor("kept", "b", 100), Now), VoteOutcome::Stored);
  VoteCounts counts = store.CountVotes();
  EXPECT_EQ(counts["match-1"]["a"], 0);
  EXPECT_EQ(counts["match-1"]["b"], 1);
  EXPECT_EQ(store.SaveVote(VoteFor("kept", "a", 99), Now), VoteOutcome::Superseded);
  EXPECT_EQ(store.VoteOf("match-1", "kept")->response, "b");
}

// Two instances on one PostgreSQL database.
class SharedDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TOUCHLINE_POSTGRES_OR_SKIP(postgres);
    cluster = postgres;
    const std::string url = cluster->NewDatabase();
    one = std::make_unique<Store>(url);
    other = std::make_unique<Store>(url);
    one->LoadScenario(MatchDay(), true);
    ASSERT_TRUE(Eventually([&] { return other->FindTarget("match-2").has_value(); }));
  }

  touchline::testing::PostgresCluster* cluster = nullptr;
  std::unique_ptr<Store> one;
  std::unique_ptr<Store> other;
};

TEST_F(SharedDatabaseTest, WhatOneInstanceWritesTheOtherServesWithoutATimer) {
  auto standings = other->MatchStandings(Now);
  auto notSharing = other->EmailsNotSharing();
  const std::uint64_t version = other->Writes().load();

  ASSERT_EQ(one->SaveVote(VoteFor("ann", "b", 1, "match-2"), Now), VoteOutcome::Stored);
  one->SaveSharingChoice("ann@fans.invalid", false, Now);
  ASSERT_TRUE(Eventually([&] { return other->Writes().load() >= version + 2; }));
  EXPECT_NE(other->MatchStandings(Now), standings);
  EXPECT_EQ(other->MatchStandings(Now)->rows.size(), 2u);
  EXPECT_EQ(*other->EmailsNotSharing(), std::set<std::string>{"ann@fans.invalid"});
  EXPECT_NE(other->EmailsNotSharing(), notSharing);
  EXPECT_EQ(other->CountVotes()["match-2"]["b"], 1);

  // The replay rule is the database's: the other instance cannot undo the later vote.
  EXPECT_EQ(other->SaveVote(VoteFor("ann", "a", 0, "match-2"), Now), VoteOutcome::Superseded);
  EXPECT_EQ(other->SaveVote(VoteFor("ann", "c", 1, "match-2"), Now), VoteOutcome::Stored);
  EXPECT_EQ(one->VoteOf("match-2", "ann")->response, "c");

  // A match that ends is scored once, whichever instance reads first.
  ExpectRankedFromEveryVote(*other, Now + 2 * Hour);
  ExpectRankedFromEveryVote(*one, Now + 2 * Hour);
}

TEST_F(SharedDatabaseTest, VotesThroughBothInstancesAtOnceAreEachCountedOnce) {
  constexpr int Threads = 8;
  constexpr int Sessions = 40;
  std::vector<std::thread> voters;
  for (int t = 0; t < Threads; ++t) {
    voters.emplace_back([&, t] {
      Store& store = t % 2 == 0 ? *one : *other;
      for (int i = 0; i < Sessions; ++i) {
        // Every thread votes for every session, so that the same rows are fought over.
        const std::string session = "fan-" + std::to_string(i);
        const char* response = (i + t) % 3 == 0 ? "a" : (i + t) % 3 == 1 ? "b" : "c";
        store.SaveVote(VoteFor(session, response, t, i % 2 == 0 ? "match-1" : "match-2"), Now + t);
      }
    });
  }
  for (std::thread& voter : voters) voter.join();
  EXPECT_EQ(one->AllVotes().size(), static_cast<std::size_t>(Sessions + 1));
  ExpectCountedFromEveryVote(*one);
  ExpectRankedFromEveryVote(*one, Now + 2 * Hour);
  ASSERT_TRUE(Eventually([&] { return other->CountVotes() == one->CountVotes(); }));
  ExpectRankedFromEveryVote(*other, Now + 2 * Hour);
}

// While the database restarts, calls fail as unavailable; afterwards the same store works again.
TEST_F(SharedDatabaseTest, ARestartedDatabaseIsUnavailableWhileDownAndServedAgainAfter) {
  ASSERT_EQ(one->SaveVote(VoteFor("ann", "a", 1, "match-2"), Now), VoteOutcome::Stored);
  one->CountVotes();
  cluster->Stop();
  EXPECT_THROW(one->SaveVote(VoteFor("bob", "a", 1, "match-2"), Now), StoreUnavailable);
  EXPECT_THROW(one->CountVotes(), StoreUnavailable);
  EXPECT_THROW(one->MatchStandings(Now), StoreUnavailable);
  std::string error;
  ASSERT_TRUE(cluster->Start(&error)) << error;

  EXPECT_EQ(one->SaveVote(VoteFor("bob", "a", 1, "match-2"), Now), VoteOutcome::Stored);
  EXPECT_EQ(one->CountVotes()["match-2"]["a"], 2);
  ASSERT_TRUE(Eventually([&] { return other->CountVotes()["match-2"]["a"] == 2; }));
  EXPECT_EQ(other->MatchStandings(Now)->rows.size(), 3u);
}

}  // namespace
}  // namespace touchline::server
