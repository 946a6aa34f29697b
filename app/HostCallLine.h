#pragma once

#include <string>

#include "platform/host/RecordingHostBridge.h"

namespace touchline::app {

// A host call as the one JSON line `--phone-bridge` prints for it:
// {"host":"static","class":…,"method":…,"arguments":[…]}, objects as {"object":N}.
std::string HostCallLine(const platform::RecordingHostBridge::Call& call);

}  // namespace touchline::app
