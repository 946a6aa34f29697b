#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/runtime/Clock.h"

namespace touchline::server {

enum class SignatureVerdict { Accepted, Missing, StaleTimestamp, BadSignature };

// Checks a signed request the way the module signs it: SHA-512 over the fields in their fixed
// order, the secret and `ts`, with `ts` no further than the window from the server's clock.
class SignatureCheck {
 public:
  SignatureCheck(const platform::WallClock& clock, int windowSeconds)
      : clock(clock), windowSeconds(windowSeconds) {}

  SignatureVerdict Verify(std::initializer_list<std::string_view> fields, std::string_view secret,
                          std::string_view ts, std::string_view sign) const;

  // The short text of a rejection, for the 401 body.
  static std::string_view Describe(SignatureVerdict verdict);

 private:
  const platform::WallClock& clock;
  int windowSeconds;
};

}  // namespace touchline::server
