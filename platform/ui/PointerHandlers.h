#pragma once

#include "platform/runtime/Math.h"

namespace touchline::platform {

class Object;

// What a pointer handler learns about the pointer, in screen pixels (origin bottom left).
struct PointerEventData {
  Vector2 position;
  // Movement since the previous pointer event.
  Vector2 delta;
  Vector2 pressPosition;
  // The element that caught the press (null when the press hit nothing).
  Object* pressed = nullptr;
};

// Interfaces that components implement to receive routed pointer events. A press goes to the
// first handler up the hierarchy from the topmost element under the pointer.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Told when the press it received ends, wherever the pointer is then.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release on the same handler without a drag in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace touchline::platform
