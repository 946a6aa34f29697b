#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

// Stacks the active children of its element from the top down, each across the full width at
// its own height, with `Spacing` between them: a list whose rows are added and removed as a
// whole. Children are placed again at every late update, so rows made or removed in a frame
// are in place before it is drawn.
class VerticalLayoutGroup : public Component {
 public:
  std::string_view TypeName() const override { return "VerticalLayoutGroup"; }

  float Spacing() const { return spacing; }
  void SetSpacing(float value) { spacing = value; }
  float PaddingTop() const { return paddingTop; }
  void SetPaddingTop(float value) { paddingTop = value; }

  // Places the children now.
  void Layout();

 protected:
  void LateUpdate() override { Layout(); }

 private:
  float spacing = 0;
  float paddingTop = 0;
};

}  // namespace touchline::platform
