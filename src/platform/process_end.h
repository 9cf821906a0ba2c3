// How an end of the program travels to the entry: thrown, caught only by run_program.
#pragma once

#include "platform/process.h"

namespace pelzak {

struct ProgramEnd {
    int status = 0;
    bool run_time_error = false;
    CodeLocation where{};
};

}  // namespace pelzak
