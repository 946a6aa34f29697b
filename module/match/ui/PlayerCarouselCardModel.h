#pragma once

#include <string>

namespace touchline {

// What one player card of the wheel shows; built by the voting screens from a target's
// responses.
struct PlayerCarouselCardModel {
  // Player-list index given when the card was loaded at the load zone (0 otherwise).
  int CardIndex = 0;
  // What a vote for this player sends.
  std::string ResponseID;
  std::string Name;
  std::string Number;
  std::string Position;
  // Key of the headshot lookup.
  std::string HeadShotURL;
  // The player's share of the votes as a decimal integer.
  std::string VoteScore;
  // Show the share on the card.
  bool alreadyVoted = false;
  // Set from the user's history; nothing shows it.
  bool IsUserVote = false;
};

}  // namespace touchline
