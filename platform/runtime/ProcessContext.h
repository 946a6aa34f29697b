#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace touchline::platform {

// Process-wide state of the experiences (image lookups, flags shared between scenes), kept per
// run instead of in statics so that every run and every test starts clean.
class ProcessContext {
 public:
  template <class T>
  T& Get() {
    auto& slot = values[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  template <class T>
  bool Has() const {
    return values.contains(std::type_index(typeid(T)));
  }
  void Clear() { values.clear(); }

 private:
  std::map<std::type_index, std::shared_ptr<void>> values;
};

}  // namespace touchline::platform
