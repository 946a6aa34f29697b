#pragma once

#include <memory>

namespace touchline::platform {

// A reference to an object or component that reads as null once its target is destroyed.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target, std::weak_ptr<const void> life) : target(target), life(std::move(life)) {}

  T* Get() const { return life.expired() ? nullptr : target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* target = nullptr;
  std::weak_ptr<const void> life;
};

// Gives a type a token whose expiry marks its destruction, for WeakRef.
class LifeToken {
 public:
  std::weak_ptr<const void> Watch() const { return token; }

 private:
  std::shared_ptr<const void> token = std::make_shared<char>();
};

}  // namespace touchline::platform
