#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/runtime/Math.h"

namespace touchline::platform {

enum class KeyCode : std::size_t {
  Escape,
  Return,
  Space,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Tab,
  Shift,
  W,
  A,
  S,
  D,
  Count
};

// One change of the primary pointer (a finger or the mouse) in screen pixels, origin at the
// bottom left.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind;
  Vector2 position;
};

// Input state for the current frame. The front end, a script or a test feeds changes at any
// time; the runtime samples them at the start of each frame, so a press and release between two
// frames both show in the next one.
class Input {
 public:
  Input();

  // Feeding (main thread).
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void PointerDownAt(Vector2 position);
  void PointerMoveTo(Vector2 position);
  void PointerUpAt(Vector2 position);
  // Relative mouse motion in pixels (right and up positive): from the window's motion events,
  // or from a script or test headless. Moves between two frames add up.
  void MoveMouse(Vector2 delta);

  // Reading.
  bool GetKey(KeyCode key) const { return held[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return down[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return up[Index(key)]; }
  bool PointerHeld() const { return pointerHeld; }
  bool PointerPressedThisFrame() const { return pointerPressed; }
  bool PointerReleasedThisFrame() const { return pointerReleased; }
  Vector2 PointerPosition() const { return pointerPosition; }
  // Mouse movement since the previous frame in pixels, right and up positive.
  Vector2 MouseDelta() const { return mouseDelta; }
  // A named input axis: MouseXAxis and MouseYAxis read this frame's mouse movement in pixels
  // (right, up); an unknown name reads 0.
  static constexpr std::string_view MouseXAxis = "Mouse X";
  static constexpr std::string_view MouseYAxis = "Mouse Y";
  float GetAxis(std::string_view name) const;
  // This frame's pointer changes in order, for the UI's pointer routing.
  const std::vector<PointerEvent>& PointerEvents() const { return framePointerEvents; }

  // Called by the runtime at the start of a frame.
  void BeginFrame();

 private:
  struct KeyChange {
    KeyCode key;
    bool pressed;
  };
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

  static constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);
  std::array<bool, KeyCount> held{}, down{}, up{};
  std::vector<KeyChange> pendingKeys;
  std::vector<PointerEvent> pendingPointer, framePointerEvents;
  Vector2 pendingMouse, mouseDelta;
  Vector2 pointerPosition;
  bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
};

// The screen (or window) size in pixels.
struct Screen {
  int width = 1080;
  int height = 1920;
};

}  // namespace touchline::platform
