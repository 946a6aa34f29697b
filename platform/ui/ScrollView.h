#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/ui/ClipsChildren.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

class Object;

// A viewport over a taller content element: the content is pinned to the viewport's top and
// spans its width, and with scrolling on a vertical drag moves it. The content's children hang
// from its top edge; it is as tall as its lowest active child reaches, so rows switched off are
// not scrolled to.
class ScrollView : public Component,
                   public RectChangeListener,
                   public DragHandler,
                   public ClipsChildren {
 public:
  std::string_view TypeName() const override { return "ScrollView"; }
  void WriteState(StateWriter& state) const override;

  // The element that scrolls, a child of the viewport's object.
  void SetContent(Object& value);
  Object* Content() const { return content; }
  bool ScrollEnabled() const { return scrollEnabled; }
  void SetScrollEnabled(bool value) { scrollEnabled = value; }

  // Distance scrolled from the top, in canvas units, within [0, MaxScroll()].
  float ScrollOffset() const { return offset; }
  float MaxScroll() const;
  void ScrollTo(float value);

  void RectChanged() override { Place(); }
  void OnDrag(const PointerEventData& data) override;

 protected:
  // Follows rows switched on or off since the last frame.
  void LateUpdate() override { Place(); }

 private:
  float ContentHeight() const;
  void Place();

  Object* content = nullptr;
  float offset = 0;
  bool scrollEnabled = true;
};

}  // namespace touchline::platform
