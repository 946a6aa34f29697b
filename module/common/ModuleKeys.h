#pragma once

#include <string_view>

// The keys the module keeps its own state under, in the preference store it shares with the
// host (the host's own keys are in module/embed/PreferenceKeys.h).
namespace touchline::ModuleKeys {

// The fan's data-sharing answers for the match game and the soccer game: 1 yes, 0 no, absent
// not asked yet.
inline constexpr std::string_view ShareData = "share_data";
inline constexpr std::string_view SoccerShareData = "soccer_share_data";
// The match in progress the voting screen opens (its target name).
inline constexpr std::string_view CurrentGame = "current_game";
// The match game's mode as the season vote leaves it (an integer).
inline constexpr std::string_view GameMode = "game_mode";
// 0 once the instructions have been shown on their own; -1 or absent before.
inline constexpr std::string_view TutorialComplete = "tutorial_complete";

}  // namespace touchline::ModuleKeys
