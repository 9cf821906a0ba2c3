/*
 * Lets a capturing lambda serve as the program's entry: run_sim_entry takes a plain function
 * pointer, so the body waits in a file-level variable.
 */
#include "support/run_with.h"

#include <utility>

namespace pelzak::test {

namespace {

std::function<void()> current_body;

void run_current_body() {
    current_body();
}

}  // namespace

sim::SimRun run_with(std::string_view script, std::function<void()> body,
                     const sim::SimOptions& options) {
    current_body = std::move(body);
    sim::SimRun run = sim::run_sim_entry(script, run_current_body, options);
    current_body = nullptr;
    return run;
}

}  // namespace pelzak::test
