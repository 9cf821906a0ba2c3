// How an end of the program travels to the entry: thrown, caught only by run_program.
#pragma once

#include "pc/process.h"

namespace pelzak {

struct ProgramEnd {
    int status = 0;
    bool run_time_error = false;
    CodeLocation where{};
};

// The end-of-program actions, each once, the last registered first; what they throw ends only
// the action. None is left registered after, as none is when a run starts (reset_exit_actions).
void run_exit_actions();
void reset_exit_actions();

}  // namespace pelzak
