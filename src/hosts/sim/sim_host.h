// The simulated PC under the platform: a virtual clock that moves only with waits and polls,
// input from a script, and the screen, the speaker and every call recorded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_kit/host_kit.h"
#include "hosts/sim/output_file.h"
#include "hosts/sim/script.h"
#include "hosts/sim/wav_file.h"

namespace pelzak::sim {

// The exit status of a run stopped because its trace reached the limit.
inline constexpr int exit_trace_limit = 122;
inline constexpr std::uint64_t default_trace_limit = std::uint64_t{1} << 30;

struct SimConfig {
    std::vector<Action> script;
    std::int64_t start_time_cs = 12 * 360000;  // time of day at start, in hundredths
    bool mouse = true;
    // The trace: streamed to trace_file, or kept in trace_lines() when there is no file. A run
    // whose trace would grow past trace_limit bytes stops with exit_trace_limit.
    bool trace = false;
    std::string trace_file;
    std::uint64_t trace_limit = default_trace_limit;
    // The sound: streamed to sound_file as WAV, and kept as speaker_changes() if asked for.
    std::string sound_file;
    bool keep_sound = false;
};

// "HH:MM:SS.cc" as hundredths of a second since midnight; -1 when malformed.
std::int64_t parse_clock(std::string_view text);

class SimHost final : public HostKit {
  public:
    explicit SimHost(SimConfig config);
    ~SimHost() override;
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    void attach(const Screen& screen, InputSink& input) override;
    std::int64_t now_us() override { return clock_us_; }
    LocalTime local_time() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    bool has_mouse() override { return config_.mouse; }
    void speaker(bool on, std::uint16_t divisor) override;
    bool tracing() const override { return config_.trace; }
    void trace(std::string_view line) override;
    // The trace file's buffer, lent while there is a file.
    TraceRoom* trace_room() override { return &room_; }

    // One more scripted action, at or after the latest one: for a host above this one that
    // decides the input as the run goes.
    void add_action(Action action) { config_.script.push_back(std::move(action)); }

    // Writes the rest of the sound and the trace to their files; false for a file that could
    // not be written.
    bool finish_sound();
    bool finish_trace();
    // The sound file is shorter than the run: the format cannot hold more.
    bool sound_cut() const { return wav_ && wav_->cut(); }
    // The run stopped at the trace limit.
    bool trace_stopped() const { return trace_stopped_; }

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
    std::int64_t clock_us_ = 0;
    std::size_t next_action_ = 0;
    bool delivered_ = false;  // a scripted action came since the last poll
    bool script_ended_ = false;
    std::vector<std::string> trace_;
    std::unique_ptr<OutputFile> trace_file_;
    // Takes into the file what the trace wrote in the lent room, and lends the room again.
    void take_room();
    void lend_room();

    std::uint64_t trace_bytes_ = 0;
    TraceRoom room_;
    char* room_start_ = nullptr;  // where the room lent last began
    bool trace_stopped_ = false;
    std::vector<SpeakerChange> speaker_;
    std::unique_ptr<WavWriter> wav_;
    std::vector<std::string> failed_snaps_;
};

}  // namespace pelzak::sim
