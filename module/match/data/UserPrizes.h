#pragma once

#include <string>
#include <tuple>

#include "platform/json/JsonField.h"

namespace touchline {

// The prize the server reports for the user on one target.
struct UserPrizes {
  std::string target;
  std::string prizeUrl;
  std::string prizeClickthroughUrl;

  static constexpr auto JsonFields() {
    using platform::JsonField;
    return std::tuple{JsonField{"target", &UserPrizes::target},
                      JsonField{"prizeUrl", &UserPrizes::prizeUrl},
                      JsonField{"prizeClickthroughUrl", &UserPrizes::prizeClickthroughUrl}};
  }
};

}  // namespace touchline
