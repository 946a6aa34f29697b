/*
 * Builds a synthetic targets feed as one JSON string, by plain concatenation. Every value follows
 * from the match index t and the response index r, so equal arguments give an identical feed. The
 * texts in the tables contain nothing that JSON would need escaped.
 */
#include "bench/support/TargetsFeed.h"

namespace touchline::bench {

namespace {
constexpr const char* Positions[] = {"Goalkeeper", "Defender", "Midfielder", "Forward"};
// Names of the lengths a squad list has: some fit a string's inline buffer, some do not.
constexpr const char* FirstNames[] = {"Kai",   "Noor",    "Mateo",     "Ilya", "Sami",
                                      "Jonas", "Leandro", "Oleksandr", "Ben",  "Jakub"};
constexpr const char* LastNames[] = {"Hartwell",  "Okafor",         "Lindqvist",       "Moreau",
                                     "Brandt",    "Castellanos",    "Abernathy-Coles", "Voss",
                                     "Kaczmarek", "Delacroix Silva"};
constexpr const char* Teams[] = {"HRB", "KST", "MWL", "DNV", "PRT"};

}  // namespace

std::string MakeTargetsFeed(int targetCount, int responseCount) {
  std::string feed = R"({"targets":[)";
  for (int t = 0; t < targetCount; ++t) {
    if (t) feed += ',';
    // Milliseconds: matches start one day apart and last 6300000 ms, or 105 minutes. The casts to
    // long long below keep to_string from writing decimals.
    const double start = 1.7e12 + t * 86400000.0;
    feed += R"({"targetName":"match-2024-)" + std::to_string(t) + R"(","startTime":)" +
            std::to_string(static_cast<long long>(start)) + R"(,"endTime":)" +
            std::to_string(static_cast<long long>(start + 6300000.0)) + R"(,"responses":[)";
    for (int r = 0; r < responseCount; ++r) {
      if (r) feed += ',';
      // Ids are unique up to 30 responses per match; beyond that, t = 0, r = 30 gives 100030, the
      // same as t = 1, r = 0.
      const std::string id = std::to_string(100000 + t * 30 + r);
      // For t = 1, r = 2 the name is FirstNames[3] and LastNames[5], Ilya Castellanos. Every fifth
      // response is disabled, from the first on, and exactly one per match is correct.
      feed += R"({"response":"resp-)" + std::to_string(t) + "-" + std::to_string(r) +
              R"(","votes":)" + std::to_string((t * 7919 + r * 104729) % 50000) +
              R"(,"metaData":{"playerName":")" + FirstNames[(t + r) % 10] + " " +
              LastNames[(t * 3 + r) % 10] + R"(","playerId":"p)" + id + R"(","playerNumber":")" +
              std::to_string(1 + r) + R"(","playerImage":"https://files.example.com/headshots/)" +
              id + R"(.png","playerPosition":")" + Positions[r % 4] + R"(","playerEnabled":)" +
              (r % 5 != 0 ? "true" : "false") + R"(,"correct":)" +
              (r == t % responseCount ? "true" : "false") + "}}";
    }
    feed += R"(],"metaData":{"homeTeam":")" + std::string(Teams[t % 5]) + R"(","awayTeam":")" +
            Teams[(t + 1) % 5] + R"(","gameId":"g)" + std::to_string(900000 + t) +
            R"(","correct":false,"title":"Matchday )" + std::to_string(t + 1) + R"("}})";
  }
  return feed + "]}";
}

}  // namespace touchline::bench
