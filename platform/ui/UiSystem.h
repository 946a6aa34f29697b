#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/RuntimeSystem.h"
#include "platform/ui/PointerHandlers.h"

namespace touchline::platform {

class Canvas;
class Component;
class Object;
class Runtime;

// Routes the frame's pointer events to the UI: a press goes to the topmost element that catches
// taps under the pointer (later siblings and children draw above; groups that do not block let
// taps through, and viewports that clip their children hide them outside their rect); down, up and
// click go to the first handler up the hierarchy from it, and so do begin-drag, drag and end-drag
// once the pointer has moved past the drag threshold, which also cancels the click. Handlers inside
// a non-interactable group receive nothing.
class UiSystem final : public RuntimeSystem {
 public:
  // Movement in pixels from the press position that turns a press into a drag.
  static constexpr float DragThreshold = 10;

  explicit UiSystem(Runtime& runtime);

  void RoutePointer() override;
  // The topmost element under a screen point that catches taps, or null.
  Object* RaycastAt(Vector2 screenPoint) const;

  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  // Every registered canvas, lowest sorting order first (registration order breaks ties): the
  // order they draw in.
  const std::vector<Canvas*>& CanvasesInDrawOrder() const;

 private:
  // A handler found on a component, read as null once the component is gone or switched off.
  template <class Handler>
  struct HandlerRef {
    Component* component = nullptr;
    Handler* handler = nullptr;
    std::weak_ptr<const void> life;
    Handler* Get() const;
  };
  template <class Handler>
  static HandlerRef<Handler> FindHandler(Object* from);

  void Down(Vector2 position);
  void Move(Vector2 position);
  void Up(Vector2 position);
  PointerEventData Data(Vector2 position, Vector2 delta) const;

  Runtime& runtime;
  std::vector<Canvas*> canvases;
  mutable std::vector<Canvas*> drawOrder;

  bool pressed = false;
  bool dragging = false;
  Vector2 pressPosition;
  Vector2 lastPosition;
  Object* pressedObject = nullptr;
  std::weak_ptr<const void> pressedLife;
  HandlerRef<PointerUpHandler> upTarget;
  HandlerRef<PointerClickHandler> clickTarget;
  HandlerRef<BeginDragHandler> beginDragTarget;
  HandlerRef<DragHandler> dragTarget;
  HandlerRef<EndDragHandler> endDragTarget;
};

}  // namespace touchline::platform
