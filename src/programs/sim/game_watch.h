// A host wrapper that watches the program's own facts as the run goes: the settings record as
// the program read it at its start, each game's score and level, and the best result whenever
// the settings file is saved. It reads the program's Settings record and sees the platform's
// calls; it changes nothing that the program receives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "programs/sim/replay_summary.h"
#include "runs/host_wrapper.h"
#include "settings/settings.h"

namespace pelzak::sim {

class GameWatch final : public HostWrapper {
  public:
    explicit GameWatch(Host& inner) : HostWrapper(inner) {}

    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    void take_input() override;
    int file_replaced(const std::string& path) override;
    bool tracing() const override { return true; }
    void trace(std::string_view line) override;

    // Closes the game in play, if any, with the score the program holds now: call once the
    // run has ended.
    void run_ended();

    // None when the program never came as far as looking for input (it ended first).
    const std::optional<Settings>& at_start() const { return start_; }
    const std::vector<GameResult>& games() const { return games_; }
    // The best name (code page 852) and score last saved; none when the file was never saved.
    const std::optional<Settings>& last_saved() const { return saved_; }

  private:
    void look();

    std::optional<Settings> start_;
    std::optional<Settings> saved_;
    std::vector<GameResult> games_;
    bool in_game_ = false;
};

}  // namespace pelzak::sim
