#pragma once

#include <chrono>

namespace touchline::platform {

class Log;

// How a store opens its file: where write failures are logged and how long a write waits for
// the other process sharing the file before giving up.
struct StoreOptions {
  Log* Logger = nullptr;
  std::chrono::milliseconds BusyTimeout{2000};
};

}  // namespace touchline::platform
