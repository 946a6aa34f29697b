/*
 * Pointer presses drive a held flag that State turns into a look, while a click raises Clicked.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace touchline::platform {

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::InteractableAt(GetObject());
}

ButtonState Button::State() const {
  if (transition == ButtonTransition::None) return ButtonState::Normal;
  // Tested before held, so a button disabled in mid-press reads Disabled, not Pressed.
  if (!IsInteractable()) return ButtonState::Disabled;
  return held ? ButtonState::Pressed : ButtonState::Normal;
}

void Button::OnPointerDown(const PointerEventData& /*data*/) {
  SetHeld(IsInteractable());
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
  SetHeld(false);
}

void Button::SetHeld(bool value) {
  if (held == value) return;
  held = value;
  // Held, it is drawn pressed.
  MarkVisualChange();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  // Checked afresh, because the button or a group above may have changed since the press.
  if (IsInteractable() && IsActiveAndEnabled()) Clicked.Raise();
}

}  // namespace touchline::platform
