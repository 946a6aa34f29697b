/*
 * Turns three targets into one feed template, fills it with vote counts and compares the parsed
 * JSON with those same targets. The template is built once and filled twice, so one filling must
 * leave nothing behind for the next. A response's expected votes are its seed plus the count
 * stored under its target and id, if there is one.
 */
#include "server/FeedTemplate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/Documents.h"

namespace touchline::server {
namespace {

ScenarioTarget Target(const std::string& name, std::vector<std::string> responses) {
  ScenarioTarget target;
  target.targetName = name;
  target.endTime = 1e15;
  int seed = 10;
  for (const std::string& id : responses) {
    ScenarioResponse response;
    response.response = id;
    // Seeds run 10, 11, 12 in the order of the ids, so a count that lands on a neighbouring
    // response is noticed.
    response.seedVotes = seed++;
    response.playerName = "Player " + id;
    target.responses.push_back(response);
  }
  return target;
}

// Texts that look like the counts left open must come through as they are.
TEST(FeedTemplateTest, CountsAreFilledInAndEveryOtherTextStaysAsItWas) {
  ScenarioTarget tricky = Target("m-\"votes\":\x01", {"a", "\x01"});
  tricky.title = R"("votes":"\u0001")";
  tricky.responses[0].playerName = "\x01";
  const std::vector<ScenarioTarget> targets = {tricky, Target("m-2", {"x", "y", "z"}),
                                               Target("empty", {})};
  const ServerUrls urls{"http://127.0.0.1:1"};
  const FeedTemplate feed = Documents(urls, 0).Feed(targets);

  const VoteCounts counts = {{"m-\"votes\":\x01", {{"\x01", 5}}}, {"m-2", {{"x", 1}, {"z", 7}}}};
  // Without counts every response shows its seed. With them x is 10 + 1 = 11, y stays at 11, z is
  // 12 + 7 = 19, and the control-character id of the first target is 11 + 5 = 16.
  for (const VoteCounts& stored : {VoteCounts{}, counts}) {
    const nlohmann::json parsed = nlohmann::json::parse(feed.Fill(stored));
    ASSERT_EQ(parsed["targets"].size(), targets.size());
    for (std::size_t t = 0; t < targets.size(); ++t) {
      const nlohmann::json& target = parsed["targets"][t];
      EXPECT_EQ(target["targetName"], targets[t].targetName);
      EXPECT_EQ(target["metaData"]["title"], targets[t].title);
      ASSERT_EQ(target["responses"].size(), targets[t].responses.size());
      for (std::size_t r = 0; r < targets[t].responses.size(); ++r) {
        const ScenarioResponse& response = targets[t].responses[r];
        int expected = response.seedVotes;
        if (auto found = stored.find(targets[t].targetName); found != stored.end()) {
          if (auto count = found->second.find(response.response); count != found->second.end()) {
            expected += count->second;
          }
        }
        EXPECT_EQ(target["responses"][r]["response"], response.response);
        EXPECT_EQ(target["responses"][r]["votes"], expected) << t << "/" << r;
        EXPECT_EQ(target["responses"][r]["metaData"]["playerName"], response.playerName);
      }
    }
  }
}

}  // namespace
}  // namespace touchline::server
