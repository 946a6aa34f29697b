#pragma once

#include <array>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/ui/Rect.h"

namespace touchline::platform {

// Implemented by components that follow their element's rect (fitters, lists): told after the
// size of the element or of one of its ancestors changed.
class RectChangeListener {
 public:
  virtual ~RectChangeListener() = default;
  virtual void RectChanged() = 0;
};

// Layout of a UI element in its parent's rect: anchors and pivot as fractions, size beyond the
// anchors' span, position of the pivot from the anchors. The object's Transform holds the
// resulting local position, so world positions of UI objects are real (canvas world space is
// screen pixels); layout changes keep the anchored positions of the element and its children.
class RectTransform : public Component {
 public:
  std::string_view TypeName() const override { return "RectTransform"; }

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  void SetAnchorMin(Vector2 value) { SetAnchors(value, anchorMax); }
  void SetAnchorMax(Vector2 value) { SetAnchors(anchorMin, value); }
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 Pivot() const { return pivot; }
  void SetPivot(Vector2 value);
  // Size minus what the anchors' span contributes.
  Vector2 SizeDelta() const { return sizeDelta; }
  void SetSizeDelta(Vector2 value);
  // The pivot's position from the anchor reference point, in parent units.
  Vector2 AnchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  // Lower-left and upper-right corners relative to the anchor corners.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // Width and height in the element's own units.
  Vector2 Size() const;
  void SetSize(Vector2 size);
  // The rect in the element's local space (origin at the pivot).
  Rect LocalRect() const;
  // The rect in the parent's local space.
  Rect RectInParent() const;
  // Corners in world space: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> WorldCorners() const;
  // Whether a world (screen) point lies inside the element, turned and scaled as it is.
  bool ContainsWorldPoint(Vector2 point) const;
  // Whether a point of the 3D scene lies on the element's rect (within a hair of its plane), for
  // canvases in world space.
  bool ContainsScenePoint(Vector3 point) const;

 private:
  RectTransform* ParentRect() const;
  Vector2 AnchorReference() const;
  void WriteAnchored(Vector2 value);
  // Applies a change of anchors, pivot or size, keeping anchored positions in the subtree.
  template <class Change>
  void ChangeLayout(Change change);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
};

}  // namespace touchline::platform
