#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "module/match/ui/MotmScreen.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline {
class HeadlineArea;
}

namespace touchline::platform {
class Image;
class Object;
class RectTransform;
class Sprite;
class Text;
}  // namespace touchline::platform

namespace touchline::scenes {

// The header's look beyond what the header itself marks: the tab of the current screen (the
// left one on the voting screen, the right one on the leaderboard) gold with navy text, and
// the menu's panel as long as the entries that show.
class HeaderLook : public platform::Component {
 public:
  static constexpr float EntryHeight = 120;
  static constexpr float Padding = 16;

  std::string_view TypeName() const override { return "HeaderLook"; }

  platform::WeakRef<HeadlineArea> header;
  platform::WeakRef<platform::Image> leftTab;
  platform::WeakRef<platform::Text> leftLabel;
  platform::WeakRef<platform::Image> rightTab;
  platform::WeakRef<platform::Text> rightLabel;
  std::shared_ptr<const platform::Sprite> tabActive;
  std::shared_ptr<const platform::Sprite> tabInactive;
  platform::WeakRef<platform::RectTransform> menuPanel;
  std::vector<platform::WeakRef<platform::Object>> menuEntries;

 protected:
  void Start() override;

 private:
  void Follow(MotmScreen screen);
};

}  // namespace touchline::scenes
