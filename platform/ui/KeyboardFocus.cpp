/*
 * Moves a focus between buttons by keyboard and works out how much room its ring has. RoutePointer
 * reads the frame's input and calls MoveFocus or ClickFocused. Both rely on Reachable, which asks
 * the UI system what a tap at the button's centre would hit, so the set of buttons is worked out
 * anew instead of being stored. Between frames only a weak reference to the button and the ring's
 * visibility are kept.
 */
#include "platform/ui/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

namespace {

// The midpoint of two opposite corners is the centre even of a turned button. The button must have
// a RectTransform; Reachable checks that before calling.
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
  // Interactability is not tested here, so a button that is switched to non-interactable keeps the
  // focus, though ClickFocused refuses it.
  if (button == nullptr || button->IsDestroyed() || !button->IsActiveAndEnabled()) return nullptr;
  return button;
}

bool KeyboardFocus::Reachable(Button& button) const {
  if (!button.IsActiveAndEnabled() || !button.IsInteractable()) return false;
  if (button.GetComponent<RectTransform>() == nullptr) return false;
  // The tap at its centre must land on the screen (a card turned off it is out of reach), and
  // on this button, not on something drawn over it.
  const Vector2 centre = Centre(button);
  const Screen& screen = runtime.GetScreen();
  if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(screen.width) ||
      centre.y > static_cast<float>(screen.height)) {
    return false;
  }
  // The hit may be a label inside the button, so the search climbs to the first enabled click
  // handler. If that is another component, even one nested in this button, the tap would not be
  // this button's.
  for (Object* o = runtime.GetSystem<UiSystem>().RaycastAt(centre); o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      if (component->IsDestroyed() || !component->Enabled()) continue;
      if (dynamic_cast<PointerClickHandler*>(component.get())) return component.get() == &button;
    }
  }
  return false;
}

std::vector<Button*> KeyboardFocus::FocusableButtons() const {
  std::vector<Button*> all;
  for (Canvas* canvas : runtime.GetSystem<UiSystem>().CanvasesInDrawOrder()) {
    // Buttons of a nested canvas are found from its root, so searching it as well would list them
    // twice.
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
  const auto at = std::find(buttons.begin(), buttons.end(), Focused());
  std::size_t index = 0;
  // With no focused button, or one that Tab can no longer visit, Tab starts at the first button
  // and Shift+Tab at the last.
  if (at == buttons.end()) {
    index = backwards ? buttons.size() - 1 : 0;
  } else {
    const auto current = static_cast<std::size_t>(at - buttons.begin());
    // Adding the size before taking 1 away keeps the unsigned index from wrapping: with 3 buttons,
    // going back from 0 gives (0 + 3 - 1) % 3 = 2.
    index = backwards ? (current + buttons.size() - 1) % buttons.size()
                      : (current + 1) % buttons.size();
  }
  focused = MakeWeak(*buttons[index]);
}

bool KeyboardFocus::ClickFocused() {
  Button* button = Focused();
  // Something may have covered the button since it took the focus, so reachability is tested again
  // at the click.
  if (button == nullptr || !Reachable(*button)) return false;
  PointerEventData data;
  data.position = data.pressPosition = Centre(*button);
  data.pressed = &button->GetObject();
  button->OnPointerClick(data);
  return true;
}

KeyboardFocus::Margins KeyboardFocus::RingMargins() const {
  const Button* button = Focused();
  const RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
  // The width divides below, so an element without one gets no ring.
  if (rect == nullptr || rect->Size().x <= 0) return {};
  const Object* screen = nullptr;
  const RectTransform* bounds = nullptr;
  for (const Object* above = button->GetObject().Parent(); above; above = above->Parent()) {
    const auto* place = above->GetComponent<RectTransform>();
    if (place == nullptr) continue;
    screen = above;  // the canvas, when no screen lies between
    bounds = place;
    // The nearest RectTransform with an opacity group ends the climb; without one, the topmost
    // RectTransform found stays as the bounds.
    if (above->GetComponent<CanvasGroup>() != nullptr) break;
  }
  if (bounds == nullptr) return {ringMargin, ringMargin, ringMargin, ringMargin};
  // Worked out in screen pixels, given back in canvas units.
  const auto inner = rect->WorldCorners();
  const auto outer = bounds->WorldCorners();
  // Pixels per canvas unit: a button 200 units wide that covers 100 pixels gives 0.5, so a margin
  // of 10 units becomes 5 pixels.
  const float scale = (inner[2].x - inner[0].x) / rect->Size().x;
  if (scale <= 0) return {};
  const float grow = ringMargin * scale;
  // The smaller value wins and may be negative: a button that starts 3 pixels left of its screen
  // gets -3.
  float left = std::min(grow, inner[0].x - outer[0].x);
  float bottom = std::min(grow, inner[0].y - outer[0].y);
  float right = std::min(grow, outer[2].x - inner[2].x);
  float top = std::min(grow, outer[2].y - inner[2].y);

  // Nor over what its screen draws over it: what follows the button, or an object between it
  // and the screen, among its siblings. A cover across the button's width or height keeps that
  // side of the ring off it.
  const float midX = (inner[0].x + inner[2].x) / 2, midY = (inner[0].y + inner[2].y) / 2;
  for (const Object* node = &button->GetObject(); node != screen && node->Parent() != nullptr;
       node = node->Parent()) {
    const auto& siblings = node->Parent()->Children();
    // Starting at the node itself skips the siblings before it, which are drawn under it.
    for (auto at = std::find(siblings.begin(), siblings.end(), node); at != siblings.end(); ++at) {
      const Object* cover = *at;
      if (cover == node || !cover->ActiveInHierarchy() || cover->IsDestroyed()) continue;
      const auto* graphic = cover->GetComponent<Graphic>();
      const auto* place = cover->GetComponent<RectTransform>();
      if (graphic == nullptr || place == nullptr || graphic->EffectiveAlpha() <= 0) continue;
      const auto c = place->WorldCorners();
      const bool acrossWidth = c[0].x <= inner[0].x && c[2].x >= inner[2].x;
      const bool acrossHeight = c[0].y <= inner[0].y && c[2].y >= inner[2].y;
      // A cover limits the top only when it starts at or above the button's middle. For a button
      // from 40 to 100 and a cover from 96 up, the top becomes at most -4.
      if (acrossWidth && c[0].y >= midY) top = std::min(top, c[0].y - inner[2].y);
      if (acrossWidth && c[2].y <= midY) bottom = std::min(bottom, inner[0].y - c[2].y);
      if (acrossHeight && c[0].x >= midX) right = std::min(right, c[0].x - inner[2].x);
      if (acrossHeight && c[2].x <= midX) left = std::min(left, inner[0].x - c[2].x);
    }
  }
  return {left / scale, bottom / scale, right / scale, top / scale};
}

void KeyboardFocus::RoutePointer() {
  const Input& input = runtime.GetInput();
  // The press is handled before the keys, so a Tab in the same frame shows the ring again, and a
  // Return in that frame clicks the button Tab has just reached.
  if (input.PointerPressedThisFrame()) ringVisible = false;
  // A shift pressed and let go within the frame (a script's shift+tab) still counts.
  const bool shift = input.GetKey(KeyCode::Shift) || input.GetKeyDown(KeyCode::Shift);
  if (input.GetKeyDown(KeyCode::Tab)) MoveFocus(shift);
  if (ringVisible && (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Space))) {
    ClickFocused();
  }
}

}  // namespace touchline::platform
