// Plays a replay through the program's own code, headless: the simulator (pelzak-sim --replay
// FILE --summary --json) in a child process under limits, in a private temporary folder that
// holds only the replay and the graphics driver file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace pelzak::hall {

struct GameResult {
    int score = 0;
    int level = 0;
};

// What the playback found.
struct Summary {
    // The first time of day the run read (HH:MM:SS.cc); empty for a run that never read it.
    std::string start_clock;
    std::int64_t duration_ms = 0;
    std::vector<GameResult> games;
    int best_score = 0;
    int best_level = 0;
    bool ended = false;
    int status = 0;
};

struct Verification {
    enum class Outcome {
        played,      // the replay played to its recorded end: summary holds what it found
        departed,    // the run departed from its replay
        unreadable,  // the simulator could not read it
        stopped,     // it ran past its limits and was stopped
        failed,      // the simulator could not be run, or said something unexpected
    } outcome = Outcome::failed;
    std::optional<Summary> summary;
    std::string detail;  // for the log, never for the player
};

// The simulator's line, or nothing for a line that is not its summary.
std::optional<Summary> parse_summary(const std::string& line);

class Verifier {
  public:
    Verifier(std::string simulator, ChildLimits limits)
        : simulator_(std::move(simulator)), limits_(limits) {}

    Verification verify(const std::string& replay) const;

  private:
    std::string simulator_;
    ChildLimits limits_;
};

}  // namespace pelzak::hall
