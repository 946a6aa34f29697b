#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/ui/ClipsChildren.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

class Object;
class Runtime;

// A vertical list of any number of rows shown through a few reused row objects: the list's
// element is the viewport, rows are made from a template under a content element and are
// handed to the fill callback with the row index they show now. With scrolling on, a vertical
// drag scrolls it. Rows are shown only inside the viewport.
class RecyclingList : public Component,
                      public RectChangeListener,
                      public DragHandler,
                      public ClipsChildren {
 public:
  using RowBuilder = std::function<Object&(Runtime&)>;
  using FillCallback = std::function<void(int row, Object& rowObject)>;

  std::string_view TypeName() const override { return "RecyclingList"; }
  void WriteState(StateWriter& state) const override;

  // Rows are `rowHeight` canvas units tall, made by `builder` when the list needs more.
  void SetRowTemplate(RowBuilder builder, float rowHeight);
  void SetFillCallback(FillCallback callback) { fill = std::move(callback); }
  // Shows `rowCount` rows from the top, filling every visible row anew.
  void Initialize(int rowCount);
  int RowCount() const { return rowCount; }
  bool ScrollEnabled() const { return scrollEnabled; }
  void SetScrollEnabled(bool value) { scrollEnabled = value; }

  // Distance scrolled from the top, in canvas units, within [0, MaxScroll()].
  float ScrollOffset() const { return offset; }
  float MaxScroll() const;
  void ScrollTo(float value);
  // Moves by whole rows (negative: up), to the edge of the row the top of the viewport shows
  // then; nothing when scrolling is off.
  void ScrollByRows(int rows);
  float RowHeight() const { return rowHeight; }
  // The object showing `row`, or null when that row is not in view.
  Object* RowObject(int row) const;
  // How many row objects the list has made.
  std::size_t PoolSize() const { return pool.size(); }
  Object* Content() const { return content; }

  void RectChanged() override { Layout(); }
  void OnDrag(const PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  struct Slot {
    Object* object = nullptr;
    int row = -1;
  };

  float ViewportHeight() const;
  void Layout();
  void Show(Slot& slot, int row);

  RowBuilder builder;
  FillCallback fill;
  float rowHeight = 100;
  int rowCount = 0;
  float offset = 0;
  bool scrollEnabled = true;
  Object* content = nullptr;
  std::vector<Slot> pool;
};

}  // namespace touchline::platform
