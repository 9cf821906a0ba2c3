// Runs a whole program over a host, from its entry to its end.
#pragma once

#include "platform/host.h"

namespace pelzak {

using ProgramEntry = void (*)();

// Resets every platform module, runs entry, then takes the one way out that every end of the
// program takes: end-of-program actions, the text screen flushed, the report for a run-time
// error. Returns the exit status.
int run_program(Host& host, ProgramEntry entry);

}  // namespace pelzak
