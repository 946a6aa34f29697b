#include "platform/ui/Graphic.h"

#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

float Graphic::EffectiveAlpha() const {
  return color.a * CanvasGroup::AlphaAt(GetObject());
}

RectTransform* Graphic::Rect() const {
  return GetComponent<RectTransform>();
}

}  // namespace touchline::platform
