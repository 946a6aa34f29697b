#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/runtime/RuntimeSystem.h"
#include "platform/runtime/WeakRef.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {

class Button;
class Runtime;

// Keyboard use of the UI on the desktop: Tab and Shift+Tab move a focus ring between the buttons
// a tap could reach now (interactable, and the topmost element at their centre, so covered
// screens drop out), in reading order; Return or Space clicks the focused one. A press of the
// pointer hides the ring until the next Tab.
class KeyboardFocus final : public RuntimeSystem {
 public:
  explicit KeyboardFocus(Runtime& runtime);

  void RoutePointer() override;

  // The focused button while the ring shows, else null.
  Button* Focused() const;
  bool RingVisible() const { return ringVisible && Focused() != nullptr; }
  void MoveFocus(bool backwards);
  // Clicks the focused button, as a tap on it would; false when none is focused.
  bool ClickFocused();
  // The buttons Tab visits, in visiting order.
  std::vector<Button*> FocusableButtons() const;

  // How far the ring stands outside the focused button on each side, in canvas units:
  // `ringMargin`, less where the button's screen (the nearest object above it with an opacity
  // group, else its canvas) ends sooner or draws something over the button (a title band over a
  // card), so the ring never runs onto a neighbouring screen, off the canvas or over what covers
  // the button. Negative where the button itself lies partly outside or under it. Zero on every
  // side without a focused button.
  struct Margins {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
  };
  Margins RingMargins() const;

  // How the renderer draws the ring: a sprite (nine slices) tinted by the colour, or bars of
  // `thickness` without one; `margin` is how far it sits outside the button, in canvas units.
  std::shared_ptr<const Sprite> ringSprite;
  Color ringColor{1, 1, 1, 1};
  float ringThickness = 6;
  float ringMargin = 10;

 private:
  bool Reachable(Button& button) const;

  Runtime& runtime;
  WeakRef<Button> focused;
  bool ringVisible = false;
};

}  // namespace touchline::platform
