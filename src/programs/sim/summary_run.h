// A replay played on the simulator to find what it holds: no screen, sound or trace is made,
// and it plays in a temporary copy of the folder, as every replay does.
#pragma once

#include "programs/sim/replay_summary.h"
#include "runs/replay_file.h"
#include "runs/replay_run.h"

namespace pelzak::sim {

struct SummaryRun {
    ReplayOutcome outcome;  // outcome.ran false: the replay could not be played, and no summary
    ReplaySummary summary;
};

SummaryRun summarize_replay(const Replay& replay, ProgramEntry entry);

}  // namespace pelzak::sim
