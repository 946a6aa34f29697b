#pragma once

#include <string_view>

#include "module/match/ui/MotmScreen.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline {
class HeadlineArea;
}

namespace touchline::platform {
class Image;
class Text;
}  // namespace touchline::platform

namespace touchline::scenes {

// Marks the header's tab of the current screen: the left tab on the voting screen, the right
// one on the leaderboard, gold with navy text; neither elsewhere.
class TabBarLook : public platform::Component {
 public:
  std::string_view TypeName() const override { return "TabBarLook"; }

  platform::WeakRef<HeadlineArea> header;
  platform::WeakRef<platform::Image> leftTab;
  platform::WeakRef<platform::Text> leftLabel;
  platform::WeakRef<platform::Image> rightTab;
  platform::WeakRef<platform::Text> rightLabel;

 protected:
  void Start() override;

 private:
  void Mark(MotmScreen screen);
};

}  // namespace touchline::scenes
