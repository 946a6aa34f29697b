/*
 * Turns the input's pointer events into handler calls on UI objects and answers which object lies
 * under a screen point. RoutePointer fits the canvases first, then hands the events in order to
 * Down, Move and Up, which share the state of one press: its object, its positions and the
 * handlers looked up when it began. Down picks the object through RaycastAt, Move decides when the
 * press becomes a drag, and Up ends it with an end-drag or a click. Each handler is checked again
 * just before its call, since an earlier callback may have destroyed or disabled it.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClipsChildren.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

namespace {

// The first live, enabled graphic that is a raycast target settles the answer with the object's
// rect. Without such a graphic or a RectTransform the object itself is not hit, though its
// children still can be.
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

// The same in a world-space canvas, for the point where the event camera's ray meets it.
bool CatchesTapsAt(const Object& object, Vector3 point) {
  auto* rect = object.GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  for (const auto& component : object.Components()) {
    auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic && graphic->Enabled() && !graphic->IsDestroyed() && graphic->RaycastTarget()) {
      return rect->ContainsScenePoint(point);
    }
  }
  return false;
}

// One enabled group that does not block is enough for the raycasts to leave out the object and
// everything below it.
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
  // Children may reach beyond their parent, so they are tried even when the parent itself was
  // missed.
  for (Object* child : object.Children()) Raycast(*child, point, top);
}

void RaycastScene(Object& object, Vector3 point, Object*& top) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed() || !BlocksHere(object)) return;
  if (CatchesTapsAt(object, point)) top = &object;
  for (Object* child : object.Children()) RaycastScene(*child, point, top);
}

// Where the event camera's ray through the screen point meets the canvas's plane, if in front.
std::optional<std::pair<Vector3, float>> MeetCanvas(const Canvas& canvas, Vector2 screenPoint,
                                                    const Screen& screen) {
  if (canvas.worldCamera == nullptr || !canvas.worldCamera->IsActiveAndEnabled()) return {};
  const Ray ray = canvas.worldCamera->ScreenPointToRay(screenPoint, screen);
  const Transform& transform = canvas.GetTransform();
  const Vector3 normal = transform.Forward();
  const float facing = Vector3::Dot(ray.Direction, normal);
  // A ray almost parallel to the plane has no usable meeting point, and dividing by so small a
  // number would throw it far off.
  if (std::fabs(facing) < 1e-6f) return {};
  // For a ray from the origin along (0, 0, 1) and a canvas at (0, 0, 5) facing the same way,
  // facing is 1 and t is 5. A plane behind the ray's origin gives a negative t.
  const float t = Vector3::Dot(transform.Position() - ray.Origin, normal) / facing;
  if (t <= 0) return {};
  return std::pair{ray.Origin + ray.Direction * t, t};
}

}  // namespace

template <class Handler>
Handler* UiSystem::HandlerRef<Handler>::Get() const {
  // The life token is tested before the component is touched, because the raw pointers may dangle
  // once it has expired.
  if (handler == nullptr || life.expired()) return nullptr;
  if (component->IsDestroyed() || component->GetObject().IsDestroyed()) return nullptr;
  if (!component->IsActiveAndEnabled()) return nullptr;
  if (!CanvasGroup::InteractableAt(component->GetObject())) return nullptr;
  return handler;
}

template <class Handler>
UiSystem::HandlerRef<Handler> UiSystem::FindHandler(Object* from) {
  // A disabled handler is passed over for one higher up. One inside a non-interactable group is
  // still returned and then reads as null from Get, so an ancestor does not receive the event in
  // its place.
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
  // Registering twice keeps the first place, which matters because that place breaks ties in the
  // draw order.
  if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) {
    canvases.push_back(&canvas);
  }
}

void UiSystem::Unregister(Canvas& canvas) {
  std::erase(canvases, &canvas);
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() const {
  // The buffer is shared and returned by reference, so the next call rewrites what an earlier
  // caller still holds. Sorting orders 5, 1, 5 come out as 1, 5, 5, the two fives as registered.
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
  // Panels in the scene lie under every screen canvas; of them, the nearest is met first.
  float nearest = Unbounded;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    if (!canvas->IsRoot() || !canvas->IsActiveAndEnabled() || !canvas->IsWorldSpace()) continue;
    const Object* holder = canvas->GetObject().Parent();
    // The walk below starts at the canvas's own object, so groups above it have to be asked here.
    if (holder && !CanvasGroup::BlocksRaycastsAt(*holder)) continue;
    const auto met = MeetCanvas(*canvas, screenPoint, runtime.GetScreen());
    if (!met || met->second >= nearest) continue;
    Object* hit = nullptr;
    RaycastScene(canvas->GetObject(), met->first, hit);
    // The distance is taken over only after a hit, so a nearer canvas with nothing to catch the
    // tap lets the ray through to those behind it.
    if (hit != nullptr) {
      top = hit;
      nearest = met->second;
    }
  }
  // The scene's hit is carried into this pass: a hit on a screen canvas replaces it, a miss leaves
  // it.
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    if (canvas->IsRoot() && canvas->IsActiveAndEnabled() && !canvas->IsWorldSpace()) {
      Raycast(canvas->GetObject(), screenPoint, top);
    }
  }
  return top;
}

void UiSystem::RoutePointer() {
  // Fitting comes before the events, so that they are tested against rects that match the current
  // screen.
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
  // Handlers get null instead of a dangling pointer when the pressed object has died during the
  // press.
  Object* still = pressedLife.expired() ? nullptr : pressedObject;
  return {position, delta, pressPosition, still};
}

void UiSystem::Down(Vector2 position) {
  // A second press without a release ends the first one where the pointer was last seen.
  if (pressed) Up(lastPosition);
  pressed = true;
  dragging = false;
  pressPosition = position;
  lastPosition = position;
  pressedObject = RaycastAt(position);
  pressedLife = pressedObject ? pressedObject->Life() : std::weak_ptr<const void>();

  // All targets are looked up before the first callback runs, so whatever OnPointerDown changes in
  // the hierarchy does not redirect the rest of the press.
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
  // Measured from the press, not from the last event, so slow movement adds up: from (100, 100) to
  // (106, 108) is exactly 10 pixels and starts the drag. The same move then also sends OnDrag.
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
  // A release at a new position counts as a move first, so a jump past the threshold gives
  // begin-drag, drag and end-drag, and no click.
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
