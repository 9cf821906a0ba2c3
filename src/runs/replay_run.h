// A run of the program with its replays: recorded into files, or fed from one. What the window
// and the simulator share; each host's command line only says which files.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host_kit/host.h"
#include "runs/replay_file.h"
#include "runs/run.h"

namespace pelzak {

class ReplayingHost;

// The best result's text in a settings file's bytes, as the program's settings read it.
using BestResultReader = std::string (*)(std::string_view settings_bytes);

struct ReplayFiles {
    std::string record;  // write the whole run's replay here; empty: none
    // A folder that keeps "last.pzr" (every run) and "best.pzr" (a run that stored a new best
    // score); made when missing. Empty: none.
    std::string keep_folder;
    // The best result's text in a settings file's bytes (the program's settings know where it
    // is): a run whose settings file leaves with another one than it came with is a new best.
    BestResultReader best_result = nullptr;
    std::string replay;  // run on this replay's input instead of the host's; empty: none
    // With replay: the host's close or Esc ends the playback (a player watching it).
    bool player_may_stop = false;
    // With replay: told of the host that feeds the replay once the run starts, and nullptr once
    // it has ended, for a player that follows the run's hand-over points.
    std::function<void(const ReplayingHost*)> on_playing;
};

struct ReplayOutcome {
    int status = 0;
    std::string message;   // what went wrong, for standard error; empty when nothing did
    bool used_up = false;  // a cut replay's input ran out while the program waited (124)
    bool ran = true;       // false: the replay could not be used and the program never started
    // A replay's run only: the settings file's bytes as the run left them in its copy of the
    // folder (none: no such file), whether the run departed from the replay, and the hand-over
    // point it had reached when it ended.
    std::optional<std::string> settings_after;
    bool departed = false;
    std::uint64_t handover = 0;
};

// A replay that cannot be read, or whose run needs a file the folder lacks.
inline constexpr int exit_replay_unreadable = 125;

// Status 125 when the replay cannot be read (the program does not start), 121 when the run
// departs from it; a replay file that cannot be written is reported in message only. A replay
// plays in a temporary copy of the current folder: the folder's own files stay as they are.
ReplayOutcome run_with_replays(Host& host, ProgramEntry entry, const ReplayFiles& files);

// The same for a replay already read (files.replay is not read again).
ReplayOutcome play_replay(Host& host, ProgramEntry entry, const Replay& replay,
                          const ReplayFiles& files);

// A replay's length on its clock: the time of its last input (0: it has none).
std::int64_t replay_length_us(const Replay& replay);

// Whether the replay's run got past the program's first drawing: a run without the graphics
// driver file ends there, before it takes any input or reads the time of day.
bool replay_needs_driver(const Replay& replay);

// Whether a run that found the settings file's bytes before and left after stored a new best
// result (its name or score): the run a host keeps as "best.pzr".
// reader gives the best result of a settings file's bytes (none: no best result is told apart).
bool best_result_changed(BestResultReader reader, const std::optional<std::string>& before,
                         const std::optional<std::string>& after);

}  // namespace pelzak
