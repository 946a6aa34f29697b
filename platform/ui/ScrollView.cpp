/*
 * Moves a content element behind a viewport by setting its anchored y. SetContent, scrolling, rect
 * changes and the per-frame update all end in Place, which fits the content's height to its
 * children, clamps the offset and positions the content.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

void ScrollView::SetContent(Object& value) {
  content = &value;
  auto* rect = content->GetComponent<RectTransform>();
  if (rect == nullptr) rect = &content->AddComponent<RectTransform>();
  rect->SetAnchors({0, 1}, {1, 1});
  rect->SetPivot({0.5f, 1});
  rect->SetSizeDelta({0, 0});
  offset = 0;
  Place();
}

float ScrollView::ContentHeight() const {
  if (content == nullptr) return 0;
  // Children hang from the content's top edge, which is its origin (pivot at the top).
  float lowest = 0;
  for (const Object* child : content->Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (const auto* rect = child->GetComponent<RectTransform>()) {
      // Positions below the top edge are negative: a child starting at -200 and 100 tall has y
      // -300, giving a height of 300.
      lowest = std::min(lowest, rect->RectInParent().y);
    }
  }
  return -lowest;
}

float ScrollView::MaxScroll() const {
  const auto* rect = GetComponent<RectTransform>();
  const float viewport = rect ? rect->Size().y : 0;
  return std::max(0.0f, ContentHeight() - viewport);
}

void ScrollView::ScrollTo(float value) {
  // Stored as given; Place clamps it.
  offset = value;
  Place();
}

void ScrollView::OnDrag(const PointerEventData& data) {
  if (!scrollEnabled) return;
  // Screen pixels to canvas units; dragging up brings later rows into view.
  const float scale = GetTransform().LossyScale().y;
  ScrollTo(offset + data.delta.y / (scale != 0 ? scale : 1));
}

void ScrollView::Place() {
  auto* rect = content != nullptr ? content->GetComponent<RectTransform>() : nullptr;
  if (rect == nullptr) return;
  const float height = ContentHeight();
  // Place runs each frame, so values are written only when they differ.
  if (rect->SizeDelta().y != height) rect->SetSizeDelta({0, height});
  // Clamped on each run, since hiding rows can shorten the content under the current offset.
  offset = std::clamp(offset, 0.0f, MaxScroll());
  if (rect->AnchoredPosition().y != offset) rect->SetAnchoredPosition({0, offset});
}

void ScrollView::WriteState(StateWriter& state) const {
  state.Field("scrollEnabled", scrollEnabled);
  state.Field("scrollOffset", offset);
}

}  // namespace touchline::platform
