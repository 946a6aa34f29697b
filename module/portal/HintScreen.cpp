/*
 * Plays the hint's frames in a task whose id is kept, so that it can be stopped, restarted and
 * queried.
 */
#include "module/portal/HintScreen.h"

#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace touchline::ARPortalSubmodule {

void HintScreen::Start() {
  StartAnimation();
}

void HintScreen::StartAnimation() {
  // A second loop would write the same icon and frame counter as the first.
  StopAnimation();
  // With no frames, Animate would never reach its co_await and would spin forever.
  if (icon == nullptr || sprites.empty()) {
    GetLog().Warning("[HintScreen] no icon or no frames to animate");
    return;
  }
  animation = StartTask(Animate());
}

void HintScreen::StopAnimation() {
  if (animation != 0) StopTask(animation);
  animation = 0;
}

bool HintScreen::IsAnimating() const {
  return animation != 0 && GetRuntime().GetTasks().IsRunning(animation);
}

platform::Task HintScreen::Animate() {
  for (;;) {
    // The counter is a member so that WriteState can report the frame on show.
    for (frame = 0; frame < sprites.size(); ++frame) {
      icon->SetSprite(sprites[frame]);
      co_await platform::WaitSeconds(FrameSeconds);
    }
  }
}

void HintScreen::WriteState(platform::StateWriter& writer) const {
  writer.Field("frame", frame < sprites.size() ? frame : 0);
  writer.Field("frames", sprites.size());
  writer.Field("animating", IsAnimating());
}

}  // namespace touchline::ARPortalSubmodule
