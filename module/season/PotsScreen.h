#pragma once

#include <string_view>

namespace touchline {

// The season vote's screens.
enum class PotsScreen : int { Instruction = 0, Voting = 1 };

constexpr std::string_view PotsScreenName(PotsScreen screen) {
  return screen == PotsScreen::Instruction ? "Instruction" : "Voting";
}

}  // namespace touchline
