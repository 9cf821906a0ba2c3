// A host that plays a generated player: keys, pointer moves and clicks of either button, instant
// (press and release found by one event pump) or held over later pumps, pushed into the host
// kit's input queue at polls and waits chosen from a seed, as the window's event pump finds
// them. The clock is virtual, as the simulator's is, so that a run takes milliseconds.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "host_kit/host_kit.h"

namespace pelzak::test {

// One thing the player does.
struct PlayerStep {
    enum class Kind : std::uint8_t { key, move, press, release };
    Kind kind = Kind::key;
    std::uint8_t code = 0;  // key: the BIOS's character code and scan code
    std::uint8_t scan = 0;
    int x = 0;  // move: where to, on the 640 × 480 surface
    int y = 0;
    std::uint8_t button = 0;  // press, release: the driver's button bit
};

// What one event pump finds, and how many of the program's polls and waits go by before it.
struct PlayerPump {
    std::vector<PlayerStep> steps;
    int calls_before = 0;
};

// A player from this seed: a start that leads to one screen (the options by keys or by the
// pointer, a game, the help, or the menu alone), then a few dozen pumps of any input. When they
// are used up the window is closed.
std::vector<PlayerPump> generate_player(std::uint32_t seed);

// The pumps as readable lines, for a failing case's message.
std::string describe(const std::vector<PlayerPump>& pumps);

class PlayerInputHost final : public HostKit {
  public:
    explicit PlayerInputHost(std::vector<PlayerPump> pumps) : pumps_(std::move(pumps)) {}

    std::int64_t now_us() override { return clock_us_; }
    LocalTime local_time() override;
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    bool has_mouse() override { return true; }
    void speaker(bool on, std::uint16_t divisor) override {
        (void)on;
        (void)divisor;
    }
    bool tracing() const override { return true; }
    void trace(std::string_view line) override { trace_.emplace_back(line); }

    const std::vector<std::string>& trace_lines() const { return trace_; }
    const Screen& screen() const { return *screen_; }

  private:
    // One call of the program's: the next pump comes when its calls have gone by.
    void call(bool idle);

    std::vector<PlayerPump> pumps_;
    std::size_t next_pump_ = 0;
    int calls_ = 0;
    bool closed_ = false;
    int idle_after_close_ = 0;
    std::int64_t clock_us_ = 0;
    std::vector<std::string> trace_;
};

}  // namespace pelzak::test
