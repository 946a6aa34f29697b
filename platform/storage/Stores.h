#pragma once

#include <memory>

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"

namespace touchline::platform {

// The run's two stores, opened by the host program on the data folder and reached by the
// module through the runtime's process context.
struct Stores {
  std::shared_ptr<PreferenceStore> preferences;
  std::shared_ptr<SaveStore> saves;
};

}  // namespace touchline::platform
