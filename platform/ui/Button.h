#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace touchline::platform {

enum class ButtonTransition { None, Press };
enum class ButtonState { Normal, Pressed, Disabled };

// A tappable control: raises Clicked on a tap while it and every group above it are
// interactable. With the press transition on it shows a pressed look while held.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
 public:
  std::string_view TypeName() const override { return "Button"; }

  Event<> Clicked;

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }
  // Its own flag and the groups above it.
  bool IsInteractable() const;
  ButtonTransition Transition() const { return transition; }
  void SetTransition(ButtonTransition value) { transition = value; }
  // The look it shows now.
  ButtonState State() const;

  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerUp(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  void SetHeld(bool value);

  bool interactable = true;
  bool held = false;
  ButtonTransition transition = ButtonTransition::Press;
};

}  // namespace touchline::platform
