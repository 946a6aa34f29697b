/*
 * Computes UI layout from anchors, pivot and size delta. Sizes are not stored: Size asks the
 * parent's RectTransform, which asks its own, so one change can resize a whole subtree. Positions
 * are stored in the Transform, and therefore have to be rewritten when a layout value changes.
 * ChangeLayout does this in a fixed order: it records anchored positions, applies the change,
 * writes the positions back and then tells the listeners.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

using Kept = std::vector<std::pair<RectTransform*, Vector2>>;

// Every element of the laid-out subtree (children without a RectTransform end it) with its
// anchored position.
void CollectAnchored(RectTransform& element, Kept& kept) {
  kept.emplace_back(&element, element.AnchoredPosition());
  for (Object* child : element.GetObject().Children()) {
    if (auto* rect = child->GetComponent<RectTransform>()) CollectAnchored(*rect, kept);
  }
}

void NotifyListeners(Object& object) {
  const auto& components = object.Components();
  // An index with the size read on each pass stays valid if a listener adds a component to its
  // object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i]->IsDestroyed()) continue;
    if (auto* listener = dynamic_cast<RectChangeListener*>(components[i].get())) {
      listener->RectChanged();
    }
  }
}

float Cross(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

}  // namespace

template <class Change>
void RectTransform::ChangeLayout(Change change) {
  Kept kept;
  // This must come before the change, since an anchored position is derived from the very anchors,
  // pivots and parent sizes that are about to move.
  CollectAnchored(*this, kept);
  change();
  MarkVisualChange();
  for (auto& [element, anchored] : kept) element->WriteAnchored(anchored);
  // A second loop, so that a listener sees the whole subtree in its new place and not half of it.
  for (auto& [element, anchored] : kept) NotifyListeners(element->GetObject());
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == anchorMin && max == anchorMax) return;
  ChangeLayout([&] {
    anchorMin = min;
    anchorMax = max;
  });
}

void RectTransform::SetPivot(Vector2 value) {
  if (value == pivot) return;
  ChangeLayout([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
  // Stopping on an equal value also lets a listener set the same size again without starting
  // another round of notifications.
  if (value == sizeDelta) return;
  ChangeLayout([&] { sizeDelta = value; });
}

RectTransform* RectTransform::ParentRect() const {
  Object* parent = GetObject().Parent();
  // Only the direct parent counts. Without a RectTransform there, the parent size is taken as zero
  // and the size is the size delta alone.
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::Size() const {
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  // Anchors from 0 to 1 in a parent 400 wide with a delta of -20 give 380; with equal anchors the
  // parent's size drops out.
  return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
  const RectTransform* parent = ParentRect();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  // Solves Size for the delta: a width of 300 with anchors from 0 to 0.5 in a parent 400 wide
  // stores 100.
  SetSizeDelta({size.x - (anchorMax.x - anchorMin.x) * parentSize.x,
                size.y - (anchorMax.y - anchorMin.y) * parentSize.y});
}

Rect RectTransform::LocalRect() const {
  const Vector2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const {
  const Rect local = LocalRect();
  const Vector3 position = GetTransform().LocalPosition();
  // Uses the local position only, so the element's own rotation and scale are not reflected.
  return {position.x + local.x, position.y + local.y, local.width, local.height};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return {};
  const Rect area = parent->LocalRect();
  // The pivot picks the point between the two anchors. In a parent 400 wide with pivot 0.5, the
  // area starts at -200, so anchors of 0 and 1 with pivot 0.5 give 0.
  return {area.x + area.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
          area.y + area.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
  const Vector3 position = GetTransform().LocalPosition();
  return Vector2{position.x, position.y} - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  WriteAnchored(value);
}

void RectTransform::WriteAnchored(Vector2 value) {
  const Vector2 reference = AnchorReference();
  // Starts from the present position so that z is kept.
  Vector3 position = GetTransform().LocalPosition();
  position.x = reference.x + value.x;
  position.y = reference.y + value.y;
  GetTransform().SetLocalPosition(position);
}

Vector2 RectTransform::OffsetMin() const {
  const Vector2 anchored = AnchoredPosition();
  return {anchored.x - sizeDelta.x * pivot.x, anchored.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::OffsetMax() const {
  const Vector2 anchored = AnchoredPosition();
  return {anchored.x + sizeDelta.x * (1 - pivot.x), anchored.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 shift = value - OffsetMin();
  const Vector2 anchored = AnchoredPosition();
  SetSizeDelta(sizeDelta - shift);
  // Moves the pivot just enough to hold the upper-right corner. With pivot 0.5, delta 100 and
  // anchored position 0, raising the minimum from -50 to -30 gives delta 80 and position 10, and
  // the maximum stays 50.
  WriteAnchored({anchored.x + shift.x * (1 - pivot.x), anchored.y + shift.y * (1 - pivot.y)});
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 shift = value - OffsetMax();
  const Vector2 anchored = AnchoredPosition();
  SetSizeDelta(sizeDelta + shift);
  // The mirror case: the weight is the pivot itself, which holds the lower-left corner.
  WriteAnchored({anchored.x + shift.x * pivot.x, anchored.y + shift.y * pivot.y});
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  const Rect r = LocalRect();
  const Matrix4x4 toWorld = GetTransform().LocalToWorld();
  return {toWorld.MultiplyPoint({r.x, r.y, 0}), toWorld.MultiplyPoint({r.x, r.y + r.height, 0}),
          toWorld.MultiplyPoint({r.x + r.width, r.y + r.height, 0}),
          toWorld.MultiplyPoint({r.x + r.width, r.y, 0})};
}

bool RectTransform::ContainsScenePoint(Vector3 point) const {
  // In local space the rect is upright, however the element is turned or scaled.
  const Vector3 local = GetTransform().InverseTransformPoint(point);
  const Rect r = LocalRect();
  // Half a canvas unit off the plane still counts: the point comes from a ray meeting it.
  return std::fabs(local.z) < 0.5f && local.x >= r.x && local.x <= r.x + r.width &&
         local.y >= r.y && local.y <= r.y + r.height;
}

bool RectTransform::ContainsWorldPoint(Vector2 point) const {
  const auto corners = WorldCorners();
  // Inside a convex quad: on the same side of all four edges, whichever the winding.
  bool anyPositive = false;
  bool anyNegative = false;
  float area = 0;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vector3 a = corners[i];
    const Vector3 b = corners[(i + 1) % corners.size()];
    const Vector2 edge{b.x - a.x, b.y - a.y};
    const float side = Cross(edge, Vector2{point.x - a.x, point.y - a.y});
    // A point exactly on an edge gives 0 and sets neither flag, so it counts as inside.
    anyPositive = anyPositive || side > 0;
    anyNegative = anyNegative || side < 0;
    area += Cross(Vector2{a.x, a.y}, Vector2{b.x, b.y});
  }
  // The sum is twice the signed area. An element scaled to nothing has sides of 0 everywhere and
  // would otherwise contain every point.
  return area != 0 && !(anyPositive && anyNegative);
}

}  // namespace touchline::platform
