/*
 * Runs a popup's open and close fades through one shared tween, switching input before the fade
 * starts.
 */
#include "module/match/ui/PopupFade.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

platform::Tween& PopupFade::FadeTo(platform::CanvasGroup& group, float alpha) {
  // Stopped before the handle is overwritten; otherwise the old fade could still run its end step.
  fade.Stop();
  fade = platform::Fade(group, alpha, Seconds);
  return fade;
}

void PopupFade::Open(platform::CanvasGroup& group) {
  group.SetInteractable(true);
  group.SetBlocksRaycasts(true);
  FadeTo(group, 1);
}

platform::Tween& PopupFade::Close(platform::CanvasGroup& group) {
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  return FadeTo(group, 0);
}

}  // namespace touchline
