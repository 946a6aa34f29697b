#pragma once

#include <optional>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace touchline::platform {

// Settings kept apart from any one tween, so that a series of tweens can share them: each is
// applied to a tween right after its start. An unset field leaves the tween's own default.
struct TweenParams {
  std::optional<Ease> ease;

  Tween& ApplyTo(Tween& tween) const {
    if (ease) tween.SetEase(*ease);
    return tween;
  }
};

}  // namespace touchline::platform
