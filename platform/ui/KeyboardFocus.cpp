/*
 * Lets the keyboard move a focus over the buttons and click the focused one. RoutePointer reads
 * the keys; Tab rebuilds the list of reachable buttons in reading order and steps through it, and
 * Return or Space clicks while the ring is visible. The focus is a weak reference, checked again
 * at each use.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

namespace {

// The midpoint of two opposite corners. The button must have a RectTransform, which Reachable
// checks before anything is measured.
Vector2 Centre(const Button& button) {
  const auto corners = button.GetComponent<RectTransform>()->WorldCorners();
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

// Rows closer than this (in pixels) count as one row of reading order.
constexpr float RowTolerance = 8;

}  // namespace

KeyboardFocus::KeyboardFocus(Runtime& owner) : runtime(owner) {}

Button* KeyboardFocus::Focused() const {
  Button* button = focused.Get();
  if (button == nullptr || button->IsDestroyed() || !button->IsActiveAndEnabled()) return nullptr;
  return button;
}

bool KeyboardFocus::Reachable(Button& button) const {
  if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
  if (button.GetComponent<RectTransform>() == nullptr) return false;
  // The tap at its centre must land on this button, not on something drawn over it.
  for (Object* o = runtime.GetSystem<UiSystem>().RaycastAt(Centre(button)); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      if (component->IsDestroyed() || !component->Enabled()) continue;
      // The first enabled click handler on the way up decides, so a hit on a button's label still
      // counts as the button.
      if (dynamic_cast<PointerClickHandler*>(component.get())) return component.get() == &button;
    }
  }
  return false;
}

std::vector<Button*> KeyboardFocus::FocusableButtons() const {
  std::vector<Button*> all;
  for (Canvas* canvas : runtime.GetSystem<UiSystem>().CanvasesInDrawOrder()) {
    // Nested canvases are skipped because the search from their root already covers them;
    // otherwise their buttons would be listed twice.
    if (canvas->IsRoot() && canvas->IsActiveAndEnabled()) {
      canvas->GetObject().GetComponentsInChildren(all);
    }
  }
  std::vector<Button*> reachable;
  for (Button* button : all) {
    if (Reachable(*button)) reachable.push_back(button);
  }
  std::stable_sort(reachable.begin(), reachable.end(), [](Button* a, Button* b) {
    const Vector2 ca = Centre(*a), cb = Centre(*b);
    if (std::fabs(ca.y - cb.y) > RowTolerance) return ca.y > cb.y;  // top first
    return ca.x < cb.x;
  });
  return reachable;
}

void KeyboardFocus::MoveFocus(bool backwards) {
  const std::vector<Button*> buttons = FocusableButtons();
  ringVisible = true;
  if (buttons.empty()) {
    focused = {};
    return;
  }
  // Finds nothing when there is no focus or the focused button is no longer reachable; stepping
  // then starts from an end of the list.
  const auto at = std::find(buttons.begin(), buttons.end(), Focused());
  std::size_t index = 0;
  if (at == buttons.end()) {
    index = backwards ? buttons.size() - 1 : 0;
  } else {
    const auto current = static_cast<std::size_t>(at - buttons.begin());
    // Adding the size first keeps the unsigned index from wrapping below zero: from 0 of 3, (0 + 3
    // - 1) % 3 is 2.
    index = backwards ? (current + buttons.size() - 1) % buttons.size()
                      : (current + 1) % buttons.size();
  }
  focused = MakeWeak(*buttons[index]);
}

bool KeyboardFocus::ClickFocused() {
  Button* button = Focused();
  // The button may have been covered or disabled since it took the focus.
  if (button == nullptr || !Reachable(*button)) return false;
  PointerEventData data;
  data.position = data.pressPosition = Centre(*button);
  data.pressed = &button->GetObject();
  button->OnPointerClick(data);
  return true;
}

void KeyboardFocus::RoutePointer() {
  const Input& input = runtime.GetInput();
  // Only the ring goes; the focus is kept, so the next Tab carries on from it.
  if (input.PointerPressedThisFrame()) ringVisible = false;
  // A shift pressed and let go within the frame (a script's shift+tab) still counts.
  const bool shift = input.GetKey(KeyCode::Shift) || input.GetKeyDown(KeyCode::Shift);
  if (input.GetKeyDown(KeyCode::Tab)) MoveFocus(shift);
  if (ringVisible && (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space))) {
    ClickFocused();
  }
}

}  // namespace touchline::platform
