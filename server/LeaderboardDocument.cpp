/*
 * Turns a ranking into JSON text in advance and joins the pieces for each requester. The
 * constructor serialises every row twice, plain and bold, along with the text around the total.
 * For then picks rows, adds up their scores and concatenates, changing no member. The pieces have
 * to fit each other exactly, since For joins them without parsing the result.
 */
#include "server/LeaderboardDocument.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/Documents.h"

namespace touchline::server {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* OverallScope = "Overall";
// Closes the users array, the Overall entry, the scores array and the document, in that order;
// head and spanAndUsers open them.
constexpr std::string_view Tail = "]}]}";

}  // namespace

LeaderboardDocument::LeaderboardDocument(const Standings& standings,
                                         const std::set<std::string>& notSharing) {
  const std::pair<std::string, std::string> span = SeasonSpan(standings.targets);
  const std::string& start = span.first;
  const std::string& end = span.second;
  head = R"({"scores":[{"targetName":)" + Json(OverallScope).dump() + R"(,"score":)";
  spanAndUsers = R"(,"sessionStart":)" + Json(start).dump() + R"(,"sessionEnd":)" +
                 Json(end).dump() + R"(,"users":[)";
  for (const StandingsRow& row : standings.rows) {
    auto user = [&](bool bold) {
      return Json{{"userName", row.userName},
                  {"sessionId", row.sessionId},
                  {"bold", bold},
                  {"score",
                   {{"targetName", OverallScope},
                    {"score", row.score},
                    {"sessionId", row.sessionId},
                    {"sessionStart", start},
                    {"sessionEnd", end}}}}
          .dump();
    };
    // One address found in notSharing hides the whole row, whichever others it has.
    const bool hidden =
        std::any_of(row.emails.begin(), row.emails.end(),
                    [&](const std::string& email) { return notSharing.contains(email); });
    rows.push_back({row.emails, row.score, hidden, user(false), user(true)});
  }
}

std::string LeaderboardDocument::For(const std::string& requesterEmail) const {
  std::vector<const std::string*> shown;
  shown.reserve(rows.size());
  // The 12 leaves room for the total, at most 11 characters for a 32-bit int.
  std::size_t bytes = head.size() + spanAndUsers.size() + Tail.size() + 12;
  int total = 0;
  for (const Row& row : rows) {
    const bool requester =
        !requesterEmail.empty() &&
        std::find(row.emails.begin(), row.emails.end(), requesterEmail) != row.emails.end();
    if (row.hidden && !requester) continue;
    // Added after the skip: with rows of 30, 20 (hidden) and 10, the owner of the 20 gets a total
    // of 60 and others get 40.
    total += row.score;
    shown.push_back(requester ? &row.bold : &row.plain);
    bytes += shown.back()->size() + 1;
  }
  std::string document;
  document.reserve(bytes);
  document += head;
  document += std::to_string(total);
  document += spanAndUsers;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) document += ',';
    document += *shown[i];
  }
  document += Tail;
  return document;
}

}  // namespace touchline::server
