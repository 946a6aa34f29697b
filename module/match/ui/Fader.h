#pragma once

#include "platform/tween/Tween.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

// Fades the opacity of one graphic or opacity group. A fade toward the value that this fader's
// running fade already heads for is left to run, and a value already there with nothing running
// is left alone, so a fade that a refresh asks for every frame starts nothing once it is under
// way (and allocates nothing).
class Fader {
 public:
  template <class Target>
  void FadeTo(Target& target, float alpha, float duration) {
    if (tween.IsRunning() ? heading == alpha : target.Alpha() == alpha) return;
    Restart(target, alpha, duration);
  }

  // A new fade in any case, for one that needs its own completion.
  template <class Target>
  platform::Tween& Restart(Target& target, float alpha, float duration) {
    tween = platform::Fade(target, alpha, duration);
    heading = alpha;
    return tween;
  }

  bool Running() const { return tween.IsRunning(); }

 private:
  platform::Tween tween;
  float heading = 0;
};

}  // namespace touchline
