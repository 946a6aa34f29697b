#pragma once

namespace touchline::platform {

// Marks a UI element that shows its children only inside its own rect, as a scrolling viewport
// does: the renderer clips them to it, and a tap outside it does not reach them.
class ClipsChildren {
 public:
  virtual ~ClipsChildren() = default;
};

}  // namespace touchline::platform
