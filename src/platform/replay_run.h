// A run of the program with its replays: recorded into files, or fed from one. What the window
// and the simulator share; each host's command line only says which files.
#pragma once

#include <string>

#include "platform/host.h"
#include "platform/run.h"

namespace pelzak {

struct ReplayFiles {
    std::string record;  // write the whole run's replay here; empty: none
    // A folder that keeps "last.pzr" (every run) and "best.pzr" (a run that stored a new best
    // score); made when missing. Empty: none.
    std::string keep_folder;
    std::string replay;  // run on this replay's input instead of the host's; empty: none
    // With replay: run in a temporary copy of the current folder, so that the folder's own
    // settings file stays as it is, and let the host's close or Esc end the playback.
    bool replay_on_copy = false;
};

struct ReplayOutcome {
    int status = 0;
    std::string message;   // what went wrong, for standard error; empty when nothing did
    bool used_up = false;  // a cut replay's input ran out while the program waited (124)
    bool ran = true;       // false: the replay could not be used and the program never started
};

// Status 125 when the replay cannot be read (the program does not start), 121 when the run
// departs from it; a replay file that cannot be written is reported in message only.
ReplayOutcome run_with_replays(Host& host, ProgramEntry entry, const ReplayFiles& files);

}  // namespace pelzak
