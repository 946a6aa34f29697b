#pragma once

#include <type_traits>

#include "platform/runtime/Component.h"
#include "platform/runtime/ProcessContext.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

// Base for components with a run-wide `Instance`: the first T created while no live T holds
// the place takes it, later ones leave it unchanged, and a destroyed holder frees it. `Base`
// lets a component with a base of its own (a screen, say) hold an instance too.
template <class T, class Base = Component>
class SingletonComponent : public Base {
  static_assert(std::is_base_of_v<Component, Base>);

 public:
  static T* Instance(Runtime& runtime) { return runtime.GetContext().Get<Slot>().holder; }
  bool IsInstance() const { return Instance(this->GetRuntime()) == this; }

 protected:
  void OnAttached() override {
    Base::OnAttached();
    Slot& slot = this->GetRuntime().GetContext().template Get<Slot>();
    if (slot.holder == nullptr) slot.holder = static_cast<T*>(this);
  }
  void OnDetached() override {
    Slot& slot = this->GetRuntime().GetContext().template Get<Slot>();
    if (slot.holder == this) slot.holder = nullptr;
    Base::OnDetached();
  }

 private:
  struct Slot {
    T* holder = nullptr;
  };
};

}  // namespace touchline::platform
