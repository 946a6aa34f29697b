#pragma once

#include "app/RunOptions.h"

namespace touchline::app {

// `touchline run`: writes the host's keys, starts the embedded server unless told not to, and
// runs the module's first scene until the module quits or the time runs out. Returns the exit
// code: 0 when the module quit or the time ran out, 1 when a script line failed, 2 when the
// run could not start (nothing is written to the stores then), 130 after SIGINT or SIGTERM.
int RunModule(const RunOptions& options);

}  // namespace touchline::app
