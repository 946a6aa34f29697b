#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {
class RawImage;
class Text;
}  // namespace touchline::platform

namespace touchline {

// One row of the winners popup: headshot, number and name, position and share of the votes.
class WinnerRow : public platform::Component {
 public:
  std::string_view TypeName() const override { return "WinnerRow"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Set by the row's builder.
  platform::RawImage* playerHeadshot = nullptr;
  platform::Text* playerNumberAndName = nullptr;
  platform::Text* playerPosition = nullptr;
  platform::Text* votingPercent = nullptr;
};

}  // namespace touchline
