#pragma once

namespace touchline::app {

struct RunOptions {
  double seconds = 1.0;  // how long to run when the module does not quit by itself
};

// Runs the module's first scene without a window on the steady clock until the module quits
// or the time runs out. Returns the process exit code.
int RunHeadless(const RunOptions& options);

}  // namespace touchline::app
