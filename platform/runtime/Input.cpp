/*
 * Buffers key, pointer and mouse changes as they are fed, then folds them into one frame's state
 * in BeginFrame. The getters read that sampled state, so their answers hold until the next
 * BeginFrame.
 */
#include "platform/runtime/Input.h"

namespace touchline::platform {

Input::Input() {
  pendingKeys.reserve(16);
  pendingPointer.reserve(64);
  framePointerEvents.reserve(64);
}

void Input::PressKey(KeyCode key) {
  pendingKeys.push_back({key, true});
}
void Input::ReleaseKey(KeyCode key) {
  pendingKeys.push_back({key, false});
}
void Input::PointerDownAt(Vector2 position) {
  pendingPointer.push_back({PointerEvent::Kind::Down, position});
}
void Input::PointerMoveTo(Vector2 position) {
  pendingPointer.push_back({PointerEvent::Kind::Move, position});
}
void Input::PointerUpAt(Vector2 position) {
  pendingPointer.push_back({PointerEvent::Kind::Up, position});
}
void Input::MoveMouse(Vector2 delta) {
  pendingMouse += delta;
}

float Input::GetAxis(std::string_view name) const {
  if (name == MouseXAxis) return mouseDelta.x;
  if (name == MouseYAxis) return mouseDelta.y;
  return 0;
}

void Input::BeginFrame() {
  down.fill(false);
  up.fill(false);
  for (const KeyChange& change : pendingKeys) {
    const std::size_t i = Index(change.key);
    // Edges compare with the state so far in this loop: a repeated press while held sets nothing,
    // while press then release from rest leaves down and up true and held false.
    if (change.pressed && !held[i]) down[i] = true;
    if (!change.pressed && held[i]) up[i] = true;
    held[i] = change.pressed;
  }
  pendingKeys.clear();

  pointerPressed = pointerReleased = false;
  // The swap reuses both buffers' capacity and leaves last frame's events in pendingPointer, which
  // is why it is cleared next.
  framePointerEvents.swap(pendingPointer);
  pendingPointer.clear();
  for (const PointerEvent& event : framePointerEvents) {
    pointerPosition = event.position;
    if (event.kind == PointerEvent::Kind::Down) {
      pointerPressed = true;
      pointerHeld = true;
    } else if (event.kind == PointerEvent::Kind::Up) {
      pointerReleased = true;
      pointerHeld = false;
    }
  }
  mouseDelta = pendingMouse;
  pendingMouse = {};
}

}  // namespace touchline::platform
