// The speaker's changes turned into a sound device's stream: every change gets its time on the
// host's clock and is played at its own sample, a fixed delay later. The device's clock is never
// quite the host's: the stream follows it smoothly, learning how many host microseconds a sample
// of the device lasts from when its buffers are asked for, so tones keep their lengths and their
// spacing and the delay stays what it is, without a sample ever skipped or repeated.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "host_kit/speaker_synth.h"

namespace pelzak::sdl {

// From a change to its sample in the stream: one buffer and a margin for the callback's jitter.
inline constexpr std::int64_t audio_delay_us = 11'500;

class SpeakerStream {
  public:
    // The host's clock as the stream reads it.
    class Clock {
      public:
        virtual ~Clock() = default;
        virtual std::int64_t now_us() const = 0;
        virtual void sleep_until(std::int64_t time_us) const = 0;
    };

    // follow_device: the device plays on a clock of its own, which the stream follows; false
    // for a device without one (a file), which is made to keep the host's time instead.
    SpeakerStream(const Clock& clock, bool follow_device);

    void set_follow_device(bool follow) { follow_device_ = follow; }
    // The speaker's state from now on.
    void speaker(bool on, std::uint16_t divisor);
    // The device's next count samples (its callback).
    void fill(std::int16_t* samples, int count);
    // Before the device is stopped: true when nothing is sounding or waiting, and from then on
    // the stream gives only silence and keeps every change for the device's next start.
    bool hold_if_silent();
    // The device starts again after a stop: the next fill begins the stream's time anew.
    void restart();
    // Whether the speaker has been silent, with nothing waiting to be played, since at least
    // quiet_us before the last fill.
    bool quiet_for(std::int64_t quiet_us);

  private:
    struct Change {
        std::int64_t time_us;
        bool on;
        std::uint16_t divisor;
    };

    std::int64_t sample_at(std::int64_t time_us) const;
    std::int64_t time_of(std::int64_t sample) const;
    void follow(double callback_us);

    const Clock& clock_;
    bool follow_device_;

    std::mutex mutex_;  // guards the queue of changes and the last change's time
    std::array<Change, 256> queue_{};
    std::size_t queue_head_ = 0;
    std::size_t queue_count_ = 0;
    std::int64_t last_change_us_ = 0;
    std::int64_t last_fill_us_ = 0;

    // The callback's own. The buffer that starts at next_sample_ is expected at host time
    // expected_us_, and stands for the host's time from expected_us_ - audio_delay_us on; each
    // sample of the device lasts us_per_sample_ of the host's microseconds.
    SpeakerSynth synth_;
    bool started_ = false;
    bool held_ = false;
    std::int64_t next_sample_ = 0;
    double expected_us_ = 0;
    double us_per_sample_ = 1e6 / audio_rate_hz;
    double lag_us_ = 0;  // how much later than usual the stream plays, after a slow start
};

}  // namespace pelzak::sdl
