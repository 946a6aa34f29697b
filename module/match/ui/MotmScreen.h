#pragma once

#include <string_view>

namespace touchline {

// The match game's screens; the values are stored and compared as integers.
enum class MotmScreen : int {
  Instruction = 0,
  Voting = 1,
  AllResult = 2,
  Leaderboard = 3,
  Rewards = 4
};

// The match game's modes. Only live and post mode are entered; before a match starts the game
// is in post mode.
enum class MotmGameMode : int { Pre = 0, Live = 1, Post = 2 };

constexpr std::string_view MotmScreenName(MotmScreen screen) {
  switch (screen) {
    case MotmScreen::Instruction:
      return "Instruction";
    case MotmScreen::Voting:
      return "Voting";
    case MotmScreen::AllResult:
      return "AllResult";
    case MotmScreen::Leaderboard:
      return "Leaderboard";
    case MotmScreen::Rewards:
      return "Rewards";
  }
  return "Unknown";
}

}  // namespace touchline
