// The simulated PC under the platform: a virtual clock that moves only with waits and polls,
// input from a script, and the screen, the speaker and every call recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/sim/script.h"
#include "platform/sim/wav_file.h"

namespace pelzak::sim {

struct SimConfig {
    std::vector<Action> script;
    std::int64_t start_time_cs = 12 * 360000;  // time of day at start, in hundredths
    bool mouse = true;
    bool trace = false;
};

// "HH:MM:SS.cc" as hundredths of a second since midnight; -1 when malformed.
std::int64_t parse_clock(std::string_view text);

class SimHost final : public Host {
  public:
    explicit SimHost(SimConfig config);

    void attach(const Screen& screen) override { screen_ = &screen; }
    std::int64_t now_us() override { return clock_us_; }
    LocalTime local_time() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    bool take_event(InputEvent& event) override;
    bool open_display() override { return true; }
    void close_display() override {}
    bool has_mouse() override { return config_.mouse; }
    void speaker(bool on, std::uint16_t divisor) override;
    void text_out(std::string_view bytes) override { text_ += bytes; }
    bool tracing() const override { return config_.trace; }
    void trace(std::string_view line) override { trace_.emplace_back(line); }

    const std::string& text() const { return text_; }
    const std::vector<std::string>& trace_lines() const { return trace_; }
    const std::vector<SpeakerChange>& speaker_changes() const { return speaker_; }
    bool script_ended() const { return script_ended_; }
    // The screen the platform showed; it stays as it was after the run has ended.
    const Screen& screen() const { return *screen_; }
    // Snaps that could not be written.
    const std::vector<std::string>& failed_snaps() const { return failed_snaps_; }

  private:
    void deliver_until(std::int64_t time_us);
    void deliver(const Action& action);

    SimConfig config_;
    const Screen* screen_ = nullptr;
    std::int64_t clock_us_ = 0;
    std::size_t next_action_ = 0;
    bool delivered_ = false;  // a scripted action came since the last poll
    bool script_ended_ = false;
    std::uint8_t buttons_ = 0;
    std::deque<InputEvent> events_;
    std::string text_;
    std::vector<std::string> trace_;
    std::vector<SpeakerChange> speaker_;
    std::vector<std::string> failed_snaps_;
};

}  // namespace pelzak::sim
