#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/ProcessContext.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

// Base for components with a run-wide `Instance`: the first T created while no live T holds
// the place takes it, later ones leave it unchanged, and a destroyed holder frees it.
template <class T>
class SingletonComponent : public Component {
 public:
  static T* Instance(Runtime& runtime) { return runtime.GetContext().Get<Slot>().holder; }
  bool IsInstance() const { return Instance(GetRuntime()) == this; }

 protected:
  void OnAttached() override {
    Slot& slot = GetRuntime().GetContext().template Get<Slot>();
    if (slot.holder == nullptr) slot.holder = static_cast<T*>(this);
  }
  void OnDetached() override {
    Slot& slot = GetRuntime().GetContext().template Get<Slot>();
    if (slot.holder == this) slot.holder = nullptr;
  }

 private:
  struct Slot {
    T* holder = nullptr;
  };
};

}  // namespace touchline::platform
