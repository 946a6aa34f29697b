#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "platform/runtime/Runtime.h"

namespace touchline::testing {

// The component T of the active object named `name`; a scene without it ends the test binary,
// since every later step would read through a null reference.
template <class T>
T& FindInScene(platform::Runtime& runtime, std::string_view name) {
  platform::Object* object = runtime.FindObject(name);
  T* found = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (found == nullptr) {
    ADD_FAILURE() << "the scene has no " << name;
    std::abort();
  }
  return *found;
}

}  // namespace touchline::testing
