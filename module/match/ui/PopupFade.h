#pragma once

#include "platform/tween/Tween.h"

namespace touchline::platform {
class CanvasGroup;
}

namespace touchline {

// Opens and closes a popup's opacity group: it takes or lets through taps at once, then fades.
// One fade at a time, so that what a close does at the end of its fade never lands after a
// reopening.
class PopupFade {
 public:
  static constexpr float Seconds = 0.25f;

  void Open(platform::CanvasGroup& group);
  // The fade, for a step at its end.
  platform::Tween& Close(platform::CanvasGroup& group);

 private:
  platform::Tween& FadeTo(platform::CanvasGroup& group, float alpha);

  platform::Tween fade;
};

}  // namespace touchline
