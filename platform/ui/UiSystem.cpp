#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClipsChildren.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

namespace {

bool CatchesTaps(const Object& object, Vector2 point) {
  auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  for (const auto& component : object.Components()) {
    auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic && graphic->Enabled() && !graphic->IsDestroyed() && graphic->RaycastTarget()) {
      return rect->ContainsWorldPoint(point);
    }
  }
  return false;
}

bool BlocksHere(const Object& object) {
  for (const auto& component : object.Components()) {
    auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (group && group->Enabled() && !group->IsDestroyed() && !group->BlocksRaycasts()) {
      return false;
    }
  }
  return true;
}

// Children drawn only inside this element's rect can only be hit there.
bool HidesChildrenAt(const Object& object, Vector2 point) {
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed() || !component->Enabled()) continue;
    if (dynamic_cast<const ClipsChildren*>(component.get()) == nullptr) continue;
    auto* rect = object.GetComponent<RectTransform>();
    return rect != nullptr && !rect->ContainsWorldPoint(point);
  }
  return false;
}

// Depth first in draw order, so the last hit is the topmost.
void Raycast(Object& object, Vector2 point, Object*& top) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed() || !BlocksHere(object)) return;
  if (CatchesTaps(object, point)) top = &object;
  if (HidesChildrenAt(object, point)) return;
  for (Object* child : object.Children()) Raycast(*child, point, top);
}

}  // namespace

template <class Handler>
Handler* UiSystem::HandlerRef<Handler>::Get() const {
  if (handler == nullptr || life.expired()) return nullptr;
  if (component->IsDestroyed() || component->GetObject().IsDestroyed()) return nullptr;
  if (!component->IsActiveAndEnabled()) return nullptr;
  if (!CanvasGroup::InteractableAt(component->GetObject())) return nullptr;
  return handler;
}

template <class Handler>
UiSystem::HandlerRef<Handler> UiSystem::FindHandler(Object* from) {
  for (Object* o = from; o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      if (component->IsDestroyed() || !component->Enabled()) continue;
      if (auto* handler = dynamic_cast<Handler*>(component.get())) {
        return {component.get(), handler, component->Life()};
      }
    }
  }
  return {};
}

UiSystem::UiSystem(Runtime& owner) : runtime(owner) {}

void UiSystem::Register(Canvas& canvas) {
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) {
    canvases.push_back(&canvas);
  }
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase(canvases, &canvas);
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() const {
  drawOrder.assign(canvases.begin(), canvases.end());
  // Registration order breaks ties, so stable_sort's order is kept without its buffer.
  for (std::size_t i = 1; i < drawOrder.size(); ++i) {
    for (std::size_t j = i;
         j > 0 && drawOrder[j - 1]->SortingOrder() > drawOrder[j]->SortingOrder(); --j) {
      std::swap(drawOrder[j - 1], drawOrder[j]);
    }
  }
  return drawOrder;
}

Object* UiSystem::RaycastAt(Vector2 screenPoint) const {
  Object* top = nullptr;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    if (canvas->IsRoot() && canvas->IsActiveAndEnabled()) {
      Raycast(canvas->GetObject(), screenPoint, top);
    }
  }
  return top;
}

void UiSystem::RoutePointer() {
  for (Canvas* canvas : canvases) canvas->FitToScreen(runtime.GetScreen());
  for (const PointerEvent& event : runtime.GetInput().PointerEvents()) {
    switch (event.kind) {
      case PointerEvent::Kind::Down:
        Down(event.position);
        break;
      case PointerEvent::Kind::Move:
        Move(event.position);
        break;
      case PointerEvent::Kind::Up:
        Up(event.position);
        break;
    }
  }
}

PointerEventData UiSystem::Data(Vector2 position, Vector2 delta) const {
  Object* still = pressedLife.expired() ? nullptr : pressedObject;
  return {position, delta, pressPosition, still};
}

void UiSystem::Down(Vector2 position) {
  if (pressed) Up(lastPosition);
  pressed = true;
  dragging = false;
  pressPosition = position;
  lastPosition = position;
  pressedObject = RaycastAt(position);
  pressedLife = pressedObject ? pressedObject->Life() : std::weak_ptr<const void>();

  const auto downTarget = FindHandler<PointerDownHandler>(pressedObject);
  upTarget = FindHandler<PointerUpHandler>(pressedObject);
  clickTarget = FindHandler<PointerClickHandler>(pressedObject);
  beginDragTarget = FindHandler<BeginDragHandler>(pressedObject);
  dragTarget = FindHandler<DragHandler>(pressedObject);
  endDragTarget = FindHandler<EndDragHandler>(pressedObject);
  if (auto* handler = downTarget.Get()) handler->OnPointerDown(Data(position, {}));
}

void UiSystem::Move(Vector2 position) {
  if (!pressed) return;
  const Vector2 delta = position - lastPosition;
  if (!dragging && (position - pressPosition).Length() >= DragThreshold) {
    dragging = true;
    if (auto* handler = beginDragTarget.Get()) handler->OnBeginDrag(Data(position, delta));
  }
  lastPosition = position;
  if (dragging) {
    if (auto* handler = dragTarget.Get()) handler->OnDrag(Data(position, delta));
  }
}

void UiSystem::Up(Vector2 position) {
  if (!pressed) return;
  if (position != lastPosition) Move(position);
  pressed = false;
  const PointerEventData data = Data(position, {});
  if (auto* handler = upTarget.Get()) handler->OnPointerUp(data);
  if (dragging) {
    if (auto* handler = endDragTarget.Get()) handler->OnEndDrag(data);
  } else if (auto* handler = clickTarget.Get()) {
    // A release away from the pressed handler cancels the click.
    if (FindHandler<PointerClickHandler>(RaycastAt(position)).handler == handler) {
      handler->OnPointerClick(data);
    }
  }
  dragging = false;
  upTarget = {};
  clickTarget = {};
  beginDragTarget = {};
  dragTarget = {};
  endDragTarget = {};
  pressedObject = nullptr;
  pressedLife.reset();
}

}  // namespace touchline::platform
