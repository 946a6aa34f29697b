#pragma once

#include <chrono>
#include <string_view>

#include "platform/runtime/SingletonComponent.h"

namespace touchline {

// Sends the user's data-sharing answer to the prediction game server: a signed POST on a
// worker thread that nothing waits for and whose answer is only logged when it fails.
class LeaderboardPermission : public platform::SingletonComponent<LeaderboardPermission> {
 public:
  static constexpr std::chrono::milliseconds Timeout{12000};

  void PostUserPrefrenceToServer(bool IsShareData);
  void SoccerPostUserPrefrenceToServer(bool IsShareData);

  std::string_view TypeName() const override { return "LeaderboardPermission"; }
};

}  // namespace touchline
