#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace touchline::platform {

template <class Signature, std::size_t Capacity>
class InlineFunction;

// A callable kept inside the object when it fits in `Capacity` bytes (on the heap otherwise), so
// that storing the usual small lambdas allocates nothing. Neither copied nor moved: it lives in
// place, and a new callable replaces the old one there.
template <class R, class... Args, std::size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, InlineFunction>) InlineFunction& operator=(F&& f) {
    Reset();
    Emplace(std::forward<F>(f));
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  explicit operator bool() const { return call != nullptr; }
  R operator()(Args... args) const { return call(target, std::forward<Args>(args)...); }

  void Reset() {
    if (destroy != nullptr) destroy(target);
    target = nullptr;
    call = nullptr;
    destroy = nullptr;
  }

 private:
  template <class F>
  void Emplace(F&& f) {
    using Fn = std::decay_t<F>;
    if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t)) {
      target = new (storage) Fn(std::forward<F>(f));
      destroy = [](void* held) { static_cast<Fn*>(held)->~Fn(); };
    } else {
      target = new Fn(std::forward<F>(f));
      destroy = [](void* held) { delete static_cast<Fn*>(held); };
    }
    call = [](void* held, Args... args) -> R {
      return (*static_cast<Fn*>(held))(std::forward<Args>(args)...);
    };
  }

  alignas(std::max_align_t) unsigned char storage[Capacity];
  void* target = nullptr;
  R (*call)(void*, Args...) = nullptr;
  void (*destroy)(void*) = nullptr;
};

}  // namespace touchline::platform
