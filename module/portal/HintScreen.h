#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Task.h"

namespace touchline::platform {
class Image;
class Sprite;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

// The scanning hint: an endless frame animation on one image, running from scene start
// whether the panel is visible or not.
class HintScreen : public GameScreen {
 public:
  static constexpr double FrameSeconds = 0.1;

  // Set in the scene.
  std::vector<std::shared_ptr<const platform::Sprite>> sprites;
  platform::Image* icon = nullptr;

  // Restarts the animation from the first frame.
  void StartAnimation();
  // The frame shown stays.
  void StopAnimation();

  bool IsAnimating() const;
  std::string_view TypeName() const override { return "ARPortalSubmodule.HintScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  platform::Task Animate();

  platform::TaskId animation = 0;
  std::size_t frame = 0;
};

}  // namespace touchline::ARPortalSubmodule
