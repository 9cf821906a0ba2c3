// Runs the options dialog alone on the simulated PC, over the main screen, and reads back what
// it did: the calls it made (with and without their times), Settings afterwards, the pointer and
// the left button as it left them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "options/options_dialog.h"
#include "pc/own/machine_core.h"
#include "pc/platform.h"
#include "settings/settings.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/run_with.h"
#include "support/trace_reading.h"

namespace pelzak::test {

struct DialogRun {
    sim::SimRun sim;
    std::vector<std::string> timed;  // the dialog's trace lines
    std::vector<std::string> calls;  // the same without their times
    Settings after;
    bool pointerShownAfter = false;
    bool leftHeldAfter = false;
};

inline Settings options_of(std::string_view sound, int level, int countdown) {
    Settings s;
    s.soundText = sound;
    s.level = static_cast<std::int16_t>(level);
    s.countdown = static_cast<std::int16_t>(countdown);
    s.bestName = "Ala";
    s.bestScore = 120;
    return s;
}

inline bool is_drawing(const std::string& call) {
    for (const char* op : {"setcolor ", "line ", "rectangle ", "outtextxy "})
        if (call.rfind(op, 0) == 0) return true;
    return false;
}

// The dialog's calls are the ones between the two markers that the entry makes around it.
inline void keep_dialog_calls(DialogRun& run) {
    const std::string marker = "delay_ms 0";
    bool inside = false;
    for (const std::string& line : run.sim.trace) {
        if (call_of(line) == marker) {
            if (inside) return;
            inside = true;
        } else if (inside) {
            run.timed.push_back(line);
            run.calls.push_back(call_of(line));
        }
    }
}

// The program's start-up as far as the menu, with these settings, then the dialog.
inline DialogRun run_dialog(std::string_view script, const Settings& start) {
    DialogRun run;
    run.sim = run_with(script, [&run, &start] {
        settings = start;
        mouse_start_up();
        graphics_switch("start");
        draw_main_screen();
        delay_ms(0);
        run_options_dialog();
        delay_ms(0);
        run.after = settings;
        run.pointerShownAfter = core().screen.pointer_visible;
        run.leftHeldAfter = mouse_buttons_are(left_button);
    });
    keep_dialog_calls(run);
    return run;
}

}  // namespace pelzak::test
