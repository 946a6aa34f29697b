#pragma once

#include <optional>
#include <string>
#include <vector>

namespace touchline {

// One winning player of a match, as its card and the winners popup show it.
struct Winners {
  std::string Name;
  std::string Number;
  // The whole percentage of the match's votes, as decimal text.
  std::string VotingPercent;
  std::string Position;
  std::string HeadshotUrl;
};

// One card of the results wheel: the match, the user's answer and the winners.
struct MatchCardModel {
  // The model's position in the results screen's list, set when the load zone hands it out.
  int CardIndex = 0;
  std::string TargetName;
  std::string HomeTeamURL;
  std::string AwayTeamURL;
  std::string GameNumber;
  // A player name; empty when the user gave no answer.
  std::string YourAnswer;
  bool CurrentGame = false;
  std::vector<std::string> WinnerURL;
  // Absent for a match that has not started.
  std::optional<std::vector<touchline::Winners>> Winners;
  bool isVotingDone = false;
  bool isFutureGame = false;
  bool isLiveGame = false;
  std::string GameId;
  // Team codes.
  std::string homeTeam;
  std::string awayTeam;
  std::string Title;
  bool IsLiveButVoted = false;
};

// What the winners popup lists.
struct MultipleWinnersModel {
  std::vector<touchline::Winners> Winners;
};

}  // namespace touchline
