// A whole run of the program on the simulated PC, in this process: what tests play through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host_kit/host.h"
#include "hosts/sim/sim_host.h"

namespace pelzak::sim {

struct SimRun {
    int status = 0;
    bool script_error = false;  // the script did not parse; nothing ran (status 125)
    std::string error_message;  // for a script error: names the line
    bool script_ended = false;  // the run ended waiting for input (status 124)
    std::string text;           // what went to the text screen
    std::vector<std::string> trace;
    std::vector<SpeakerChange> speaker;
    std::int64_t end_us = 0;  // the virtual clock at the end
    Screen screen;            // the screen as graphics mode last showed it

    std::uint8_t pixel(int x, int y) const {
        return screen.pixels[static_cast<std::size_t>(y) * screen_width + x];
    }
    std::vector<std::int16_t> audio() const { return render_speaker(speaker, end_us); }
};

struct SimOptions {
    std::string clock = "12:00:00.00";
    bool mouse = true;
    bool trace = true;
    std::uint64_t trace_limit = default_trace_limit;
};

// Runs the whole program in the current directory with this script.
SimRun run_sim(std::string_view script, const SimOptions& options = {});

// Runs entry in place of the program's own entry, on the same simulated PC: for tests that
// start one screen directly (set settings, enter graphics mode, call the screen).
SimRun run_sim_entry(std::string_view script, void (*entry)(), const SimOptions& options = {});

}  // namespace pelzak::sim
