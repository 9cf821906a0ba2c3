/*
 * Runs one program over a host, from a reset platform to an exit status. The program may return
 * from entry or be ended by a thrown ProgramEnd or HostStop; all three meet in the same closing
 * steps, so exit actions, screen and trace are handled alike.
 */
#include "runs/run.h"

#include <cstdio>

#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/own/machine_core.h"
#include "pc/own/module_side.h"
#include "pc/own/repeated_drawing.h"
#include "pc/own/trace.h"
#include "pc/process_end.h"
#include "pc/random.h"
#include "pc/video_mode.h"

namespace pelzak {

void reset_platform(Host& h) {
    reset_core(h);
    reset_graphics();
    reset_keyboard();
    reset_mouse_driver();
    reset_random();
    reset_video_mode();
    reset_exit_actions();
    start_trace(h);
}

int run_program(Host& h, ProgramEntry entry) {
    reset_platform(h);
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
    // Only the low byte is kept: 256 gives 0 and -1 gives 255. A status from the HostStop caught
    // below is returned unmasked.
    int status = end.status & 0xFF;
    try {
        trace_call("exit", {status});
    } catch (const HostStop& s) {
        status = s.status;  // the host stopped the run at this last line
    }
    return status;
}

}  // namespace pelzak
