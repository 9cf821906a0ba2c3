// What a replay holds, as found by playing it: the facts a reader or a hall of fame wants to see
// at a glance, written as a screen of text or as one line of JSON.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host_kit/host.h"

namespace pelzak::sim {

struct GameResult {
    int score = 0;
    int level = 0;
};

struct BestResult {
    std::string name;  // UTF-8
    int score = 0;
};

struct ReplaySummary {
    std::string program;                   // the recording program and its version
    std::optional<LocalTime> start_clock;  // the first time of day the run read; none: never
    std::int64_t duration_ms = 0;          // the run's length on the simulator's clock
    int level = 0;                         // as the program read them at its start
    int countdown = 0;
    std::vector<GameResult> games;
    // The settings file's best at the start and at the end; none: no file, or no best in it.
    std::optional<BestResult> best_start, best_end;
    bool ended = false;                        // the run played to the replay's recorded end
    int status = 0;                            // the exit status of the replayed run
    std::uint64_t hand_overs = 0;              // the replay's last hand-over point
    std::optional<std::uint64_t> departed_at;  // the hand-over point where the run departed
};

// The highest game score and the level it was played at (the first such game); 0 and the
// starting level when no game was played.
GameResult best_game(const ReplaySummary& summary);

// A few lines of text, ending in a line end.
std::string summary_text(const ReplaySummary& summary);
// One JSON object on one line, ending in a line end.
std::string summary_json(const ReplaySummary& summary);

}  // namespace pelzak::sim
