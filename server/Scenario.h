#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace touchline::server {

// Which base serves a target and who may vote on it.
enum class TargetKind { Match, Season, GoalOfSeason };

// One answer of a target. Image paths are relative to the file base so that documents can be
// built for whatever root URL the server has this run.
struct ScenarioResponse {
  std::string response;
  int seedVotes = 0;
  std::string playerName;
  std::string playerId;
  std::string playerNumber;
  std::string playerImage;
  std::string playerPosition;
  bool playerEnabled = true;
  bool correct = false;
};

// One prediction question as the feeds carry it; times are milliseconds since 1970 UTC.
struct ScenarioTarget {
  std::string targetName;
  TargetKind kind = TargetKind::Match;
  double startTime = 0;
  double endTime = 0;
  std::string homeTeam;
  std::string awayTeam;
  std::string gameId;
  std::string title;
  std::vector<ScenarioResponse> responses;
};

// A vote of a simulated fan, so that leaderboards and counts are lively from the start.
struct SeededVote {
  std::string targetName;
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  std::string response;
};

struct SoccerScore {
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  int score = 0;
};

// Everything the server knows before the first request.
struct Scenario {
  std::uint32_t seed = 0;  // what it was generated from
  std::vector<ScenarioTarget> targets;
  std::vector<SeededVote> fanVotes;
  std::vector<SoccerScore> soccerScores;
};

// A target is decided once its end has passed; only then does a correct answer win.
inline bool Finished(const ScenarioTarget& target, std::int64_t nowMilliseconds) {
  return static_cast<double>(nowMilliseconds) >= target.endTime;
}
bool Won(const ScenarioTarget& target, const std::string& response, std::int64_t nowMilliseconds);
// Whether the same targets have ended at both moments: what was derived at one still holds at
// the other.
bool SameTargetsFinished(const std::vector<ScenarioTarget>& targets, std::int64_t oneMoment,
                         std::int64_t otherMoment);

inline constexpr const char* ClubTeamCode = "HRB";
inline constexpr const char* SeasonGameId = "Player of the Season";
inline constexpr const char* GoalOfSeasonGameId = "Goal of the Season";

}  // namespace touchline::server
