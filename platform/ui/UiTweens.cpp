/*
 * Starts tweens on the opacity of groups and graphics and on the fill of images, through the
 * runtime's TweenSystem.
 */
#include "platform/ui/UiTweens.h"

#include "platform/runtime/Runtime.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace touchline::platform {

// The start value is read at the call, so a fade begun halfway through another goes on from the
// alpha reached. The lambda's raw pointer relies on the tween being bound to the group.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* target = &group;
  return group.GetRuntime().GetSystem<TweenSystem>().To<float>(
      group.Alpha(), alpha, duration, [target](float value) { target->SetAlpha(value); }, group);
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* target = &graphic;
  return graphic.GetRuntime().GetSystem<TweenSystem>().To<float>(
      graphic.Alpha(), alpha, duration, [target](float value) { target->SetAlpha(value); },
      graphic);
}

Tween FillTo(Image& image, float amount, float duration) {
  Image* target = &image;
  return image.GetRuntime().GetSystem<TweenSystem>().To<float>(
      image.FillAmount(), amount, duration, [target](float value) { target->SetFillAmount(value); },
      image);
}

}  // namespace touchline::platform
