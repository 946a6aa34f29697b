#pragma once

namespace touchline::platform {

// Easing curves for tweens. The default of every tween is OutQuad.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine
};

// Eased progress for normalised time t; t is clamped to [0, 1], and the ends map exactly to 0 and
// 1 so that a tween's last frame writes its target.
float Evaluate(Ease ease, float t);

}  // namespace touchline::platform
