// A run recorded through the recording host wrapper, and then played from its replay (written
// out and read back as a file's text) on the simulator: what each showed and left behind.
#pragma once

#include <string>
#include <vector>

#include "host_kit/host.h"
#include "support/player_input_host.h"

namespace pelzak::test {

struct RunOutcome {
    int status = 0;
    std::string departure;           // the replay's: why the run departed from it
    std::vector<std::string> calls;  // the trace without the times, which the hosts pace apart
    Screen screen;
    std::string settings;  // pelzak.ini's bytes at the end
};

struct RoundTrip {
    RunOutcome recorded;
    RunOutcome replayed;
    std::string replay;  // the replay file's text
};

// Both runs in the current folder, each from the settings file it held at the start.
RoundTrip record_and_replay(std::vector<PlayerPump> pumps);

// The simulator's recording (the replay file's text) of a script's run from these settings, in
// a folder of its own.
std::string recorded_game(const std::string& settings, const std::string& script);

// A game with a new best score ("Ola"), then the main screen for a while.
inline const std::string best_game_script =
    "wait 300\nkey Enter\nwait 3200\nkey Up\nwait 1000\nkey Esc\n"
    "wait 1500\ntype Ola\nkey Enter\nwait 3000\n";

}  // namespace pelzak::test
