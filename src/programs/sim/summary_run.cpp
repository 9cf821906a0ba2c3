/*
 * Plays a replay on a simulated host and boils the run down to one summary. The replay runs
 * against the watch, which wraps the host, so play must finish and run_ended be called before the
 * watch's findings are read. A replay that could not run returns early with its summary still at
 * defaults.
 */
#include "programs/sim/summary_run.h"

#include <algorithm>

#include "host_kit/cp852.h"
#include "hosts/sim/sim_host.h"
#include "programs/sim/game_watch.h"

namespace pelzak::sim {

namespace {

// A settings file with an empty name and a score of 0 is one in which nobody set a best yet.
std::optional<BestResult> best_of(const std::optional<Settings>& record) {
    if (!record || (record->bestName.empty() && record->bestScore == 0)) return std::nullopt;
    return BestResult{cp852::to_utf8(record->bestName), record->bestScore};
}

// Looks just at the back of each list, so both must be in hand-over order: events ending at 120
// and times ending at 95 give 120.
std::uint64_t last_hand_over(const Replay& replay) {
    std::uint64_t last = 0;
    if (!replay.events.empty()) last = replay.events.back().handover;
    if (!replay.times.empty()) last = std::max(last, replay.times.back().handover);
    return last;
}

}  // namespace

SummaryRun summarize_replay(const Replay& replay, ProgramEntry entry) {
    SimHost host(SimConfig{});
    GameWatch watch(host);
    SummaryRun run;
    run.outcome = play_replay(watch, entry, replay, ReplayFiles{});
    if (!run.outcome.ran) return run;
    watch.run_ended();

    ReplaySummary& s = run.summary;
    s.program = replay.program;
    if (!replay.times.empty()) s.start_clock = replay.times.front().time;
    s.duration_ms = host.now_us() / 1000;
    if (const auto& start = watch.at_start()) {
        s.level = start->level;
        s.countdown = start->countdown;
    }
    s.games = watch.games();
    s.best_start = best_of(watch.at_start());
    // A run that saved nothing left the settings as they were, so the best result at the start
    // still holds.
    s.best_end = watch.last_saved() ? best_of(watch.last_saved()) : s.best_start;
    s.ended = !run.outcome.departed && !run.outcome.used_up && replay.status.has_value();
    s.status = run.outcome.status;
    s.hand_overs = last_hand_over(replay);
    if (run.outcome.departed) s.departed_at = run.outcome.handover;
    return run;
}

}  // namespace pelzak::sim
