#pragma once

#include <memory>

#include "platform/host/HostBridge.h"

namespace touchline::platform {

// The run's host bridge, kept in the runtime's process context: the desktop bridge unless the
// program installs another.
struct HostConnection {
  std::shared_ptr<HostBridge> bridge = std::make_shared<DesktopHostBridge>();
};

}  // namespace touchline::platform
