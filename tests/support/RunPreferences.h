#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Stores.h"

namespace touchline::testing {

// Opens a preference store in `folder` and makes it the run's. Null, with the test failed, when
// it cannot be opened.
inline std::shared_ptr<platform::PreferenceStore> UsePreferencesIn(
    platform::Runtime& runtime, const std::filesystem::path& folder) {
  std::string error;
  std::shared_ptr<platform::PreferenceStore> preferences =
      platform::PreferenceStore::Open(folder, &error);
  if (!preferences) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  runtime.GetContext().Get<platform::Stores>().preferences = preferences;
  return preferences;
}

}  // namespace touchline::testing
