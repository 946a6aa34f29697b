#pragma once

#include "module/common/Settings.h"
#include "platform/storage/Stores.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// A runtime with real stores in a temporary data folder, as the program sets it up.
class LaunchFixture : public RuntimeFixture {
 protected:
  TempFolder folder;
  platform::Stores& stores = OpenStores();

  platform::PreferenceStore& Preferences() { return *stores.preferences; }

 private:
  platform::Stores& OpenStores() {
    auto& context = runtime.GetContext().Get<platform::Stores>();
    std::string error;
    context.preferences = platform::PreferenceStore::Open(folder.Path(), &error);
    context.saves = platform::SaveStore::Open(folder.Path(), &error);
    if (!context.preferences || !context.saves) ADD_FAILURE() << error;
    return context;
  }
};

}  // namespace touchline::testing
