// Runs a whole program over a host, from its entry to its end.
#pragma once

#include "host_kit/host.h"

namespace pelzak {

using ProgramEntry = void (*)();

// A fresh PC on this host, as every run starts: the shared core and each module's own state
// (the keyboard's queue, the mouse driver, graphics, the random seed, the video mode, the
// end-of-program actions), and the trace as the host asks.
void reset_platform(Host& host);

// Resets every platform module, runs entry, then takes the one way out that every end of the
// program takes: end-of-program actions, the text screen flushed, the report for a run-time
// error. Returns the exit status.
int run_program(Host& host, ProgramEntry entry);

}  // namespace pelzak
