/*
 * Combines the values of nested groups by walking from an object up to its root and folding in
 * each enabled group that is not destroyed. Where there is none, the alpha is 1 and both flags are
 * true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/Object.h"

namespace touchline::platform {

namespace {

template <class Visit>
void ForEachGroupAbove(const Object& object, Visit visit) {
  // The walk starts at the object itself: a group of 0.5 on it under a parent's 0.5 makes AlphaAt
  // return 0.25.
  for (const Object* o = &object; o; o = o->Parent()) {
    for (const auto& component : o->Components()) {
      auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group && group->Enabled() && !group->IsDestroyed()) visit(*group);
    }
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) {
  const float clamped = Clamp(value);
  if (clamped == alpha) return;
  alpha = clamped;
  MarkVisualChange();
}

float CanvasGroup::AlphaAt(const Object& object) {
  float product = 1;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { product *= group.Alpha(); });
  return product;
}

bool CanvasGroup::InteractableAt(const Object& object) {
  bool all = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { all = all && group.Interactable(); });
  return all;
}

bool CanvasGroup::BlocksRaycastsAt(const Object& object) {
  bool all = true;
  ForEachGroupAbove(object, [&](const CanvasGroup& group) { all = all && group.BlocksRaycasts(); });
  return all;
}

}  // namespace touchline::platform
