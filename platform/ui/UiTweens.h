#pragma once

#include "platform/tween/Tween.h"

namespace touchline::platform {

class CanvasGroup;
class Graphic;
class Image;

// Tweens of UI values from their current state, each bound to its component: they stop without
// completing when it is destroyed.
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween FillTo(Image& image, float amount, float duration);

}  // namespace touchline::platform
