// The platform alone, on a host that only keeps what it is given: for the platform modules' own
// tests. No game, no simulator and no folder; graphics mode reads the build's driver file where
// it lies.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host_kit/host.h"

namespace pelzak::test {

struct SpeakerCall {
    std::int64_t at_us = 0;
    bool on = false;
    std::uint16_t divisor = 0;

    bool operator==(const SpeakerCall&) const = default;
};

class NullHost final : public Host {
  public:
    // Input for the platform, handed over at the first poll or wait at or after at_us. A program
    // that waits for input once none is left ends the run with status 124, as the simulator's does.
    void push(const InputEvent& event, std::int64_t at_us = 0) {
        events_.push_back({at_us, event});
    }
    void set_local_time(LocalTime time) { time_ = time; }
    void set_mouse(bool installed) { mouse_ = installed; }
    void set_display(bool opens) { display_ = opens; }

    const Screen& screen() const { return *screen_; }
    const std::vector<std::string>& trace_lines() const { return trace_; }
    const std::string& text() const { return text_; }
    const std::vector<SpeakerCall>& speaker_calls() const { return speaker_; }

    void attach(const Screen& screen, InputSink& input) override {
        screen_ = &screen;
        input_ = &input;
    }
    std::int64_t now_us() override { return now_us_; }
    LocalTime local_time() override { return time_; }
    void poll(bool idle) override;
    void wait_until(std::int64_t deadline_us) override;
    void take_input() override;
    bool open_display() override { return display_; }
    void close_display() override {}
    bool has_mouse() override { return mouse_; }
    void speaker(bool on, std::uint16_t divisor) override {
        speaker_.push_back({now_us_, on, divisor});
    }
    void text_out(std::string_view bytes) override { text_ += bytes; }
    bool tracing() const override { return true; }
    void trace(std::string_view line) override { trace_.emplace_back(line); }

  private:
    struct Timed {
        std::int64_t at_us;
        InputEvent event;
    };
    const Screen* screen_ = nullptr;
    InputSink* input_ = nullptr;
    std::deque<Timed> events_;
    std::int64_t now_us_ = 0;
    LocalTime time_{12, 0, 0, 0};
    bool mouse_ = true;
    bool display_ = true;
    std::vector<std::string> trace_;
    std::string text_;
    std::vector<SpeakerCall> speaker_;
};

// The fixture: the platform freshly reset on a NullHost, so a test calls the platform's
// operations directly; run() plays a body as the whole program, with the program's end.
class NullPlatform : public ::testing::Test {
  public:
    // Enters graphics mode as the program does, with the build's driver file.
    static void start_graphics();

  protected:
    NullPlatform();

    // Runs body as the program's entry, from a fresh platform to its end (the end-of-program
    // actions, the run-time error's report, the traced exit); returns the exit status.
    int run(std::function<void()> body);

    std::uint8_t pixel(int x, int y) const {
        return host.screen().pixels[static_cast<std::size_t>(y) * screen_width + x];
    }
    // The traced calls without their times.
    std::vector<std::string> calls() const;

    NullHost host;
};

}  // namespace pelzak::test
