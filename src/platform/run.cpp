#include "platform/run.h"

#include <cstdio>

#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/repeated_drawing.h"
#include "platform/trace.h"

namespace pelzak {

namespace {

void run_exit_actions() {
    // An action may register or end nothing more; each runs once, the last registered first.
    auto& actions = machine().exit_actions;
    while (!actions.empty()) {
        ExitAction action = actions.back();
        actions.pop_back();
        try {
            action();
        } catch (const ProgramEnd&) {
        } catch (const HostStop&) {
        }
    }
}

}  // namespace

int run_program(Host& h, ProgramEntry entry) {
    reset_machine(h);
    trace_on = h.tracing();
    ProgramEnd end{};
    try {
        entry();
    } catch (const ProgramEnd& e) {
        end = e;
    } catch (const HostStop& s) {
        end.status = s.status;
    }
    run_exit_actions();
    end_drawing_pass();  // the screen as the program left it, for the host to keep
    if (end.run_time_error) {
        char report[64];
        std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.\r\n",
                      end.status & 0xFF, end.where.segment, end.where.offset);
        write_text(report);
    }
    int status = end.status & 0xFF;
    try {
        trace_call("exit", {status});
    } catch (const HostStop& s) {
        status = s.status;  // the host stopped the run at this last line
    }
    return status;
}

}  // namespace pelzak
