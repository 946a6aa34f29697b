/*
 * Shows a long list through a small pool of row objects that are moved and refilled as it scrolls.
 * Changes to the template, row count, offset or viewport end in Layout, which clamps the offset,
 * shifts the content element and gives free slots to rows that came into view. A slot with row -1
 * is free. Until Awake has created the content, Layout does nothing, so earlier calls only store
 * their settings.
 */
#include "platform/ui/RecyclingList.h"

#include <algorithm>
#include <cmath>

#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

RectTransform& EnsureRect(Object& object) {
  auto* rect = object.GetComponent<RectTransform>();
  return rect ? *rect : object.AddComponent<RectTransform>();
}

// Anchored to the top edge of the parent, stretched across its width.
void PinToTop(RectTransform& rect, float height, float y) {
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, height});
  rect.SetAnchoredPosition({0, y});
}

}  // namespace

void RecyclingList::Awake() {
  EnsureRect(GetObject());
  content = &GetRuntime().CreateObject("Content", &GetObject());
  EnsureRect(*content);
  Layout();
}

void RecyclingList::SetRowTemplate(RowBuilder rowBuilder, float height) {
  builder = std::move(rowBuilder);
  // Kept above zero because Layout and ScrollByRows divide by it.
  rowHeight = height > 0 ? height : 1;
  for (Slot& slot : pool) GetRuntime().Destroy(*slot.object);
  pool.clear();
  Layout();
}

void RecyclingList::Initialize(int count) {
  rowCount = std::max(0, count);
  offset = 0;
  // Freeing the slots forces a refill; Layout would otherwise leave rows still in view as they
  // are.
  for (Slot& slot : pool) slot.row = -1;
  Layout();
}

float RecyclingList::ViewportHeight() const {
  const auto* rect = GetComponent<RectTransform>();
  return rect ? rect->Size().y : 0;
}

float RecyclingList::MaxScroll() const {
  return std::max(0.0f, static_cast<float>(rowCount) * rowHeight - ViewportHeight());
}

void RecyclingList::ScrollTo(float value) {
  const float clamped = std::clamp(value, 0.0f, MaxScroll());
  if (clamped == offset) return;
  offset = clamped;
  Layout();
}

void RecyclingList::ScrollByRows(int rows) {
  if (!scrollEnabled || rows == 0) return;
  // A list resting between two rows steps to the nearer edge in the direction asked.
  const float position = offset / rowHeight;
  // At offset 250 with rows of 100 the position is 2.5: one row down gives 2 + 1, offset 300; one
  // up gives 3 - 1, offset 200. The 1e-3 slack makes 2.9999 count as 3, so rounding error does not
  // eat a step.
  const float target = rows > 0 ? std::floor(position + 1e-3f) + static_cast<float>(rows)
                                : std::ceil(position - 1e-3f) + static_cast<float>(rows);
  ScrollTo(target * rowHeight);
}

Object* RecyclingList::RowObject(int row) const {
  for (const Slot& slot : pool) {
    if (slot.row == row && row >= 0) return slot.object;
  }
  return nullptr;
}

void RecyclingList::OnDrag(const PointerEventData& data) {
  if (!scrollEnabled) return;
  // Screen pixels to canvas units; dragging up brings later rows into view.
  const float scale = GetTransform().LossyScale().y;
  ScrollTo(offset + data.delta.y / (scale != 0 ? scale : 1));
}

void RecyclingList::Layout() {
  if (content == nullptr) return;
  // The row count or viewport may have shrunk since the offset was set.
  offset = std::clamp(offset, 0.0f, MaxScroll());
  PinToTop(EnsureRect(*content), static_cast<float>(rowCount) * rowHeight, offset);
  if (!builder) return;

  const int first = static_cast<int>(std::floor(offset / rowHeight));
  // The extra row covers a viewport that cuts rows at both ends: 250 high with rows of 100, at
  // offset 160 it touches rows 1 to 4.
  const int visible = static_cast<int>(std::ceil(ViewportHeight() / rowHeight)) + 1;
  const int last = std::min(rowCount, first + visible);
  const std::size_t wanted = static_cast<std::size_t>(std::max(0, last - first));
  while (pool.size() < wanted) {
    Object& row = GetRuntime().Instantiate(builder, content);
    EnsureRect(row);
    pool.push_back({&row, -1});
  }

  // Rows still in view keep their object and are not filled again.
  for (Slot& slot : pool) {
    if (slot.row < first || slot.row >= last) slot.row = -1;
  }
  for (int row = first; row < last; ++row) {
    if (RowObject(row) != nullptr) continue;
    // A free slot exists: the pool has at least as many slots as there are rows in range, and
    // slots outside the range were freed above.
    auto free = std::find_if(pool.begin(), pool.end(), [](const Slot& s) { return s.row < 0; });
    Show(*free, row);
  }
  for (Slot& slot : pool) {
    if (slot.row < 0) slot.object->SetActive(false);
  }
}

void RecyclingList::Show(Slot& slot, int row) {
  slot.row = row;
  PinToTop(EnsureRect(*slot.object), rowHeight, -static_cast<float>(row) * rowHeight);
  slot.object->SetActive(true);
  if (fill) fill(row, *slot.object);
}

void RecyclingList::WriteState(StateWriter& state) const {
  state.Field("rowCount", rowCount);
  state.Field("scrollEnabled", scrollEnabled);
  state.Field("scrollOffset", offset);
}

}  // namespace touchline::platform
