/*
 * Renders one leaderboard from fixed standings for different requesters and reads the JSON back.
 * ThreeRows supplies the standings, and Shown reduces a document to its row order, bold marks and
 * total, which the tests compare. A row hidden by one of its e-mail addresses appears only to its
 * owner, and the total counts just the rows shown.
 */
#include "server/LeaderboardDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace touchline::server {
namespace {

Standings ThreeRows() {
  Standings standings;
  ScenarioTarget match;
  match.startTime = 1'750'000'000'000;
  match.endTime = 1'750'000'360'000;
  standings.targets.push_back(match);
  standings.rows = {
      {"Ann", "ann", {"ann@fans.invalid"}, 3},
      {"Quiet \"Q\"", "quiet", {"q@fans.invalid", "q2@fans.invalid"}, 2},
      {"Bob", "bob", {"bob@fans.invalid"}, 1},
  };
  return standings;
}

// The rows shown, each as session id with a "*" when bold, and the group's total.
std::pair<std::vector<std::string>, int> Shown(const std::string& document) {
  // Throws when there is no group, so even an empty board has to contain one.
  const nlohmann::json group = nlohmann::json::parse(document)["scores"].at(0);
  std::vector<std::string> rows;
  for (const nlohmann::json& user : group["users"]) {
    rows.push_back(user["sessionId"].get<std::string>() + (user["bold"] == true ? "*" : ""));
    EXPECT_EQ(user["score"]["sessionStart"], group["sessionStart"]);
  }
  return {rows, group["score"]};
}

TEST(LeaderboardDocumentTest, EachRequesterSeesTheirOwnRowBoldAndTheirHiddenRowAndItsPoints) {
  const LeaderboardDocument document(ThreeRows(), {"q2@fans.invalid"});
  struct Case {
    const char* requester;
    std::vector<std::string> rows;
    int total;
  };
  // The hidden row is worth 2 points: others see 3 + 1 = 4, its owner 3 + 2 + 1 = 6. Either of its
  // two addresses identifies the owner, although only the second is in the hidden list.
  const Case cases[] = {
      {"", {"ann", "bob"}, 4},
      {"nobody@fans.invalid", {"ann", "bob"}, 4},
      {"bob@fans.invalid", {"ann", "bob*"}, 4},
      {"q@fans.invalid", {"ann", "quiet*", "bob"}, 6},
      {"q2@fans.invalid", {"ann", "quiet*", "bob"}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requester);
    const std::string text = document.For(c.requester);
    const auto [rows, total] = Shown(text);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(total, c.total);
  }
  const nlohmann::json parsed = nlohmann::json::parse(document.For("q@fans.invalid"));
  EXPECT_EQ(parsed["scores"][0]["users"][1]["userName"], "Quiet \"Q\"");
  // The match's start, 1,750,000,000 seconds after the Unix epoch, written in UTC.
  EXPECT_EQ(parsed["scores"][0]["sessionStart"], "2025-06-15T15:06:40Z");
  EXPECT_EQ(parsed["scores"][0]["targetName"], "Overall");
}

TEST(LeaderboardDocumentTest, NoRowsIsAnEmptyBoard) {
  const auto [rows, total] = Shown(LeaderboardDocument(Standings{}, {}).For("a@fans.invalid"));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(total, 0);
}

}  // namespace
}  // namespace touchline::server
