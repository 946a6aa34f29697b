#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/runtime/Object.h"
#include "platform/ui/RectTransform.h"

namespace touchline::platform {

void VerticalLayoutGroup::Layout() {
  float top = paddingTop;
  for (Object* child : GetObject().Children()) {
    // Rows on their way out (removed this frame) leave their place at once.
    if (child->IsDestroyed() || !child->ActiveSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    const float height = rect->Size().y;
    rect->SetAnchors({0, 1}, {1, 1});
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, height});
    rect->SetAnchoredPosition({0, -top});
    top += height + spacing;
  }
}

}  // namespace touchline::platform
