#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "module/match/ui/WheelVotingScreen.h"

namespace touchline {

// The season vote's screen: the match vote's wheel of player cards for the one target whose
// match id is "Player of the Season", one vote per device, posted to the soccer and season
// server. The vote is final on the device from the moment it is sent (the `pots` record), and
// its state shows from the next feed on.
class VotingScreenPots : public WheelVotingScreen {
 public:
  static constexpr std::string_view SeasonTarget = "Player of the Season";
  // The device's season vote: the response id posted, empty or absent when none stands.
  static constexpr std::string_view VoteKey = "pots";

  std::string_view TypeName() const override { return "VotingScreenPots"; }
  void WriteState(platform::StateWriter& writer) const override;

  // gameID = target; with a feed held, also the name of the feed's target of that match id.
  void SetTargetName(const std::string& target);
  // Bound in the scene to the sponsor picture.
  void OnClickSponsor(const std::string& url);
  // Keeps the vote on the device and posts it on a worker thread; `onFinished(accepted)` runs
  // on the main loop. False when nothing was sent (no user to send it for).
  bool PostDataToServer(const std::string& votedResponse, const std::string& target,
                        std::function<void(bool)> onFinished);

 protected:
  bool IsCurrentTarget(const targets& target) const override;
  void ShowVoteState(const targets& target) override;
  bool Offers(const responses& response) const override;
  void OnShowScreen() override;
  void OnVoted(const std::string& responseID) override;
  void OnVoteFailed() override;
};

}  // namespace touchline
