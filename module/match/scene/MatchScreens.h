#pragma once

#include <functional>
#include <string>

#include "platform/runtime/Object.h"

namespace touchline {
class InstructionScreen;
class LeaderboardScreen;
class PrefrencesPopUpScreen;
class RewardsScreen;
class ServerLoadImage;
class VotingScreen;
}  // namespace touchline

namespace touchline::scenes {

// The match game's screens, each on an object named after the controller's field for it, below
// the header bar, hidden. The results screen has a builder of its own (ResultsScreenLayout).
VotingScreen& BuildVotingScreen(platform::Object& canvas);
LeaderboardScreen& BuildLeaderboardScreen(platform::Object& canvas);
RewardsScreen& BuildRewardsScreen(platform::Object& canvas);
// Over the voting screen: a veil and a card; `sponsorLink` is what its sponsor picture opens.
InstructionScreen& BuildInstructionScreen(platform::Object& canvas, const std::string& sponsorLink);
// The sharing question's place: a popup over everything but the start-up covers.
PrefrencesPopUpScreen& BuildPrefrencesPopUpScreen(platform::Object& canvas);

// A picture from the servers with its device-class stand-ins; with `onTap`, a button.
ServerLoadImage& MakeServerImage(platform::Object& parent, std::string name,
                                 platform::Vector2 anchor, platform::Vector2 size,
                                 platform::Vector2 position,
                                 platform::Component* tapOwner = nullptr,
                                 std::function<void()> onTap = nullptr);

}  // namespace touchline::scenes
