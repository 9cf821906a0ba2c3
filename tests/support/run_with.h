// Runs a test's own code as the program's entry on the simulated PC.
#pragma once

#include <functional>
#include <string_view>

#include "support/sim_run.h"

namespace pelzak::test {

sim::SimRun run_with(std::string_view script, std::function<void()> body,
                     const sim::SimOptions& options = {});

}  // namespace pelzak::test
