#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "module/portal/scene/PortalScene.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/runtime/Runtime.h"

namespace touchline::testing {

// Opens the portal scene under its build index, as the program does.
inline void OpenPortalScene(platform::Runtime& runtime) {
  runtime.RegisterScene(scenes::Portal, "Portal", scenes::BuildPortalScene);
  runtime.LoadSceneNow(scenes::Portal);
}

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

// The component T of the object at `path` ("Root/Child/..."), whether active or not.
template <class T>
T& FindInSceneAt(platform::Runtime& runtime, std::string_view path) {
  const std::string_view rootName = path.substr(0, path.find('/'));
  for (platform::Object* root : runtime.RootObjects()) {
    if (root->Name() != rootName) continue;
    platform::Object* object =
        rootName.size() == path.size() ? root : root->Find(path.substr(rootName.size() + 1));
    if (T* found = object ? object->GetComponent<T>() : nullptr) return *found;
  }
  ADD_FAILURE() << "the scene has no " << path;
  std::abort();
}

}  // namespace touchline::testing
