#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace touchline::platform {
class Runtime;
}

namespace touchline {

// A vote as the game servers take it, and its signed post. Both the match vote and the season
// vote send it, each to its own server with its own secret.
struct VotePost {
  static constexpr std::chrono::milliseconds Timeout{12000};
  static constexpr std::string_view Path = "/argame2/score";

  std::string userName;
  std::string email;
  std::string userId;
  std::string responseId;
  std::string targetName;
  // The user's data-sharing choice.
  bool valid = false;

  // The JSON body in its fixed character sequence, the values escaped as JSON string bodies.
  std::string Body() const;
  // serverUrl + Path + "?ts=…&sign=…", signed over the vote's fields with `secret` at `ts`.
  std::string Url(std::string_view serverUrl, std::string_view secret, std::string_view ts) const;

  // Posts the vote on a worker thread of its own, which reads only what is fixed here, and
  // hands `onFinished(accepted)` to the main loop through the runtime's main-thread queue.
  void Send(platform::Runtime& runtime, std::string_view serverUrl, std::string_view secret,
            std::function<void(bool)> onFinished) const;
};

}  // namespace touchline
