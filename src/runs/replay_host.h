// Host wrappers that record a run's outside input into a Replay, and that feed a Replay back to
// the program in place of the player. Both count the hand-over points: every poll made while the
// program was busy, every wait, and every taking of input that follows neither (a key read
// straight after a test for one). The count depends only on what the program did, never on how
// fast the host drew or polled, so a run recorded in the window replays on the simulator.
//
// An event is tied to the point at which the program takes it, not to the one at which it
// entered: one that enters during a poll that takes no input (the pointer's y, which goes with
// the x before it) is taken by the next poll, and one that enters during a wait is taken with
// the wait's clock at its end. The recorder sees each event as it enters and writes it down when
// the program takes it; the player enters each event when the program takes input at its point.
#pragma once

#include <string>
#include <vector>

#include "runs/host_wrapper.h"
#include "runs/replay_file.h"

namespace pelzak {

// Passes every call on to the host it wraps and keeps what came from outside.
class RecordingHost final : public HostWrapper {
  public:
    RecordingHost(Host& inner, Replay& into) : HostWrapper(inner), replay_(into) {}

    LocalTime local_time() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    void take_input() override;
    bool has_mouse() override;

  private:
    void enter(const InputEvent& event) override;

    Replay& replay_;
    // What has entered since the program last took its input: not the run's input yet, and
    // never if the run ends first.
    std::vector<InputEvent> entered_;
    std::uint64_t handover_ = 0;
    bool idle_ = false;
    int site_ = 0;
    bool taking_ = false;  // the input of the current hand-over point is being taken
};

// Thrown when the run departs from the replay: the program asks for what the replay does not
// hold, or waits for input that the replay gave at another point.
inline constexpr int exit_replay_departs = 121;

// Hands the replay's input to the program at the recorded points; the wrapped host keeps the
// clock, the display and the sound. The wrapped host's own input is not given to the program:
// a close (or Esc) from it ends the playback with status 0 when stop_on_player is set.
class ReplayingHost final : public HostWrapper {
  public:
    ReplayingHost(Host& inner, const Replay& replay, bool stop_on_player = false)
        : HostWrapper(inner), replay_(replay), stop_on_player_(stop_on_player) {}

    LocalTime local_time() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    void take_input() override;
    bool has_mouse() override { return replay_.mouse; }
    // The last call is kept for the message when the run departs from the replay.
    bool tracing() const override { return true; }
    void trace(std::string_view line) override;

    // The status to end with once the run has ended with status: the run's own, or
    // exit_replay_departs when it ended elsewhere than the replay did.
    int finish(int status);
    // Why the run departed from the replay; empty when it did not.
    const std::string& departure() const { return departure_; }
    // The replay's input was used up and the program waited for more (status 124).
    bool used_up() const { return used_up_; }
    // The hand-over point the run has reached (where it departed, once it has).
    std::uint64_t handover() const { return handover_; }

  private:
    // The player's own input, which never reaches the program.
    void enter(const InputEvent& event) override;
    [[noreturn]] void depart(const std::string& why);
    void watch_player();
    void release(bool idle);

    const Replay& replay_;
    bool stop_on_player_;
    std::uint64_t handover_ = 0;
    std::size_t next_event_ = 0;
    std::size_t next_time_ = 0;
    std::size_t releasable_ = 0;  // events up to here may be taken
    bool taking_ = false;
    // A waiting program makes a few different polls in turn: far fewer than this. A program may
    // also go on by itself after an idle poll, within its round: input handed over in the middle
    // of a pass (a move taken by a button test, after the pointer was read) is seen in the next
    // pass, after a poll that already counted as idle; a key left in the type-ahead buffer is
    // read without new input.
    static constexpr int max_idle_round = 64;
    int idle_polls_ = 0;  // idle polls since the program last went on or was given input
    std::string last_call_;
    std::string departure_;
    bool used_up_ = false;
    bool stopped_by_player_ = false;
    bool player_stops_ = false;  // the player pressed Esc or closed, not yet seen by a poll
};

}  // namespace pelzak
