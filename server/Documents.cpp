/*
 * Turns scenario targets and stored votes into the JSON texts the servers answer with. The
 * document methods build an ordered_json, which keeps keys in the order they are inserted, and
 * Dump makes the text; nothing is kept between calls. Feed alone returns a FeedTemplate, whose
 * counts are filled in later, while History, Score and Prize decide a win through Won and so
 * depend on the time the object was given. The order of the targets passed in matters: it sets the
 * order of the entries, and SeasonSpan takes its ends from the first and the last.
 */
#include "server/Documents.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

namespace touchline::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* OverallScope = "Overall";

// An empty path stays empty, so a player without a picture gets "" and not a URL built from
// nothing.
std::string ImageUrl(const ServerUrls& urls, const std::string& relative) {
  return relative.empty() ? std::string() : urls.File(relative);
}

// The result points into `targets`, so it holds only while that vector lives unchanged. If two
// targets share a name, the first is found.
const ScenarioTarget* FindTarget(const std::vector<ScenarioTarget>& targets,
                                 const std::string& name) {
  auto found = std::find_if(targets.begin(), targets.end(),
                            [&](const ScenarioTarget& t) { return t.targetName == name; });
  return found == targets.end() ? nullptr : &*found;
}

// dump() throws on a string that is not valid UTF-8, so names and titles must be UTF-8 by the time
// they get here.
std::string Dump(const Json& document) {
  return document.dump();
}

}  // namespace

std::string IsoTime(double milliseconds) {
  // floor, not a plain cast, so that times before 1970 round the same way as later ones: 1500 ms
  // gives second 1, and -1 ms gives second -1 (23:59:59 of the day before), where a cast would
  // give 0.
  auto seconds = static_cast<std::time_t>(std::floor(milliseconds / 1000.0));
  std::tm utc{};
  // gmtime_r fills the local `utc` and not a buffer shared by the process, so threads can format
  // times at once.
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::pair<std::string, std::string> SeasonSpan(const std::vector<ScenarioTarget>& targets) {
  if (targets.empty()) return {};
  // Takes the ends by position, without looking for the earliest or latest time: targets out of
  // time order would give a wrong span.
  return {IsoTime(targets.front().startTime), IsoTime(targets.back().endTime)};
}

FeedTemplate Documents::Feed(const std::vector<ScenarioTarget>& targets) const {
  // Each count is written as a text no other value can be (nothing else is one control
  // character under that key), then cut out.
  const Json open = std::string(1, '\x01');
  const std::string mark = "\"votes\":" + open.dump();
  std::vector<FeedTemplate::Count> counts;
  Json list = Json::array();
  for (const ScenarioTarget& target : targets) {
    Json responses = Json::array();
    // The target's own "correct" needs both a response marked correct and a finished target, so it
    // stays false until the end even when the scenario already holds the answer.
    bool decided = false;
    for (const ScenarioResponse& r : target.responses) {
      decided = decided || r.correct;
      // Pushed in step with the response below, so that counts[i] belongs to the i-th mark in the
      // text. A response added without its count, or in another order, would put votes under the
      // wrong answer.
      counts.push_back({target.targetName, r.response, r.seedVotes});
      responses.push_back(Json{{"response", r.response},
                               {"votes", open},
                               {"metaData",
                                {{"playerName", r.playerName},
                                 {"playerId", r.playerId},
                                 {"playerNumber", r.playerNumber},
                                 {"playerImage", ImageUrl(urls, r.playerImage)},
                                 {"playerPosition", r.playerPosition},
                                 {"playerEnabled", r.playerEnabled},
                                 {"correct", r.correct}}}});
    }
    list.push_back(Json{{"targetName", target.targetName},
                        {"startTime", target.startTime},
                        {"endTime", target.endTime},
                        {"responses", std::move(responses)},
                        {"metaData",
                         {{"homeTeam", target.homeTeam},
                          {"awayTeam", target.awayTeam},
                          {"gameId", target.gameId},
                          {"correct", decided && Finished(target)},
                          {"title", target.title}}}});
  }
  const std::string text = Dump(Json{{"targets", std::move(list)}});
  std::vector<std::string> pieces;
  std::size_t from = 0;
  // Cuts the text at each mark. Two responses give two marks and three pieces: the text up to the
  // first count, the text between the counts, and the rest. The mark covers the key as well, so
  // the key is put back at the end of each piece.
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
    pieces.push_back(text.substr(from, at - from) + "\"votes\":");
    from = at + mark.size();
  }
  // The rest is added even when no mark was found: a feed without responses gives one piece and no
  // counts, which still meets the template's rule of one piece more than counts.
  pieces.push_back(text.substr(from));
  return FeedTemplate(std::move(pieces), std::move(counts));
}

std::string Documents::History(const std::vector<ScenarioTarget>& targets,
                               const std::vector<StoredVote>& votes) const {
  Json scores = Json::array();
  for (const ScenarioTarget& target : targets) {
    // The search starts from the targets, so a vote for a name that is not among them yields no
    // entry, and of several votes for one target the first is used.
    auto vote = std::find_if(votes.begin(), votes.end(), [&](const StoredVote& v) {
      return v.targetName == target.targetName;
    });
    if (vote == votes.end()) continue;
    int score = Won(target, vote->response) ? 1 : 0;
    std::string start = IsoTime(target.startTime);
    std::string end = IsoTime(target.endTime);
    Json user{{"userName", vote->userName},
              {"userEmail", vote->userEmail},
              {"sessionId", vote->sessionId},
              {"bold", true},
              {"score",
               {{"score", score},
                {"targetName", target.targetName},
                {"valid", vote->valid},
                {"input", vote->response},
                {"sessionId", vote->sessionId},
                {"sessionStart", start},
                {"sessionEnd", end}}}};
    scores.push_back(Json{{"targetName", target.targetName},
                          {"score", score},
                          {"valid", vote->valid},
                          {"input", vote->response},
                          {"sessionStart", start},
                          {"sessionEnd", end},
                          {"users", Json::array({std::move(user)})}});
  }
  if (scores.empty()) return "{}";
  return Dump(Json{{"scores", std::move(scores)}});
}

std::string Documents::Score(const std::vector<ScenarioTarget>& targets,
                             const std::vector<StoredVote>& votes) const {
  // The last vote in the given order whose target is known; it supplies the user's name, e-mail
  // and session. Votes for unknown targets are passed over for this and for the score: of four
  // votes, one unknown and two won, the score is 2.
  const StoredVote* latest = nullptr;
  int score = 0;
  for (const StoredVote& vote : votes) {
    const ScenarioTarget* target = FindTarget(targets, vote.targetName);
    if (target == nullptr) continue;
    latest = &vote;
    if (Won(*target, vote.response)) ++score;
  }
  // Null only when no vote matched a target. A user who voted but won nothing still gets an entry,
  // with score 0.
  if (latest == nullptr) return "{}";
  auto [start, end] = SeasonSpan(targets);
  Json user{{"userName", latest->userName},
            {"userEmail", latest->userEmail},
            {"sessionId", latest->sessionId},
            {"score",
             {{"score", score},
              {"targetName", OverallScope},
              {"valid", true},
              {"sessionId", latest->sessionId},
              {"sessionStart", start},
              {"sessionEnd", end}}}};
  Json entry{{"targetName", OverallScope}, {"score", score},    {"valid", true},
             {"sessionStart", start},      {"sessionEnd", end}, {"users", Json::array({user})}};
  return Dump(Json{{"scores", Json::array({std::move(entry)})}});
}

std::string Documents::SoccerLeaderboard(const std::vector<SoccerScore>& scores,
                                         const std::string& requesterEmail) const {
  Json users = Json::array();
  int total = 0;
  for (const SoccerScore& score : scores) {
    // The group's score is the sum over its users: scores of 3 and 5 give 8. The users stay in the
    // order they were passed in.
    total += score.score;
    users.push_back(Json{{"userName", score.userName},
                         {"sessionId", score.sessionId},
                         {"bold", !requesterEmail.empty() && score.userEmail == requesterEmail},
                         {"score",
                          {{"targetName", "soccerar"},
                           {"score", score.score},
                           {"sessionId", score.sessionId},
                           {"sessionStart", ""},
                           {"sessionEnd", ""}}}});
  }
  Json group{{"targetName", "soccerar"},
             {"score", total},
             {"sessionStart", ""},
             {"sessionEnd", ""},
             {"users", std::move(users)}};
  return Dump(Json{{"scores", Json::array({std::move(group)})}});
}

std::string Documents::Prize(const ScenarioTarget& target, const StoredVote* vote) const {
  if (vote == nullptr || !Won(target, vote->response)) return "{}";
  // Counts the responses marked correct, not the voters: one correct response gives the grand
  // picture however many users chose it, two give the regular one.
  std::size_t winners =
      static_cast<std::size_t>(std::count_if(target.responses.begin(), target.responses.end(),
                                             [](const ScenarioResponse& r) { return r.correct; }));
  // A sole winner's backers get the grand prize; a shared result the regular one.
  std::string picture = winners == 1 ? "img/prize-grand.png" : "img/prize-regular.png";
  return Dump(Json{{"target", target.targetName},
                   {"prizeUrl", urls.File(picture)},
                   {"prizeClickthroughUrl", urls.File("pages/prize.html")}});
}

}  // namespace touchline::server
