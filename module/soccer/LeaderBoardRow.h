#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {
class Text;
}

namespace touchline {

// The texts of one soccer leaderboard row, set up by the row's template.
class LeaderBoardRow : public platform::Component {
 public:
  platform::Text* Rank = nullptr;
  platform::Text* UserName = nullptr;
  platform::Text* Score = nullptr;

  std::string_view TypeName() const override { return "LeaderBoardRow"; }
  void WriteState(platform::StateWriter& writer) const override;
};

}  // namespace touchline
