// A sound device whose clock runs off the host's by a given part, driving a SpeakerStream on a
// clock that the run advances itself: the device asks for each buffer when its clock says the
// last one is played (with a fixed pattern of jitter), while the program switches the speaker at
// exact host times. What comes out is measured where the listener is: each sample at the device
// time at which the device plays it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "hosts/window/speaker_stream.h"

namespace pelzak::test {

class FakeClock final : public sdl::SpeakerStream::Clock {
  public:
    std::int64_t now_us() const override { return now_; }
    void sleep_until(std::int64_t time_us) const override { now_ = std::max(now_, time_us); }
    void set(std::int64_t time_us) { now_ = std::max(now_, time_us); }

  private:
    mutable std::int64_t now_ = 0;
};

struct Tone {
    std::int64_t on_us;  // host times of sound_on and sound_off
    std::int64_t off_us;
};

struct ToneHeard {
    double start_us;  // device times of the tone's first and last samples
    double end_us;
};

// count tones of lengths 30 to 90 ms and pauses of 20 to 60 ms, like a jingle's, after the stream
// has run three seconds.
inline std::vector<Tone> jingle_tones(int count) {
    std::vector<Tone> t;
    std::int64_t at = 3'000'000;
    for (int i = 0; i < count; ++i) {
        const std::int64_t length = 30'000 + (i * 7'919) % 60'000;
        t.push_back({at, at + length});
        at += length + 20'000 + (i * 3'571) % 40'000;
    }
    return t;
}

// Plays tones (in order, apart) through a stream on a device whose clock runs rate_off fast (or
// slow, below 0), until end_us of host time; the tones as heard.
inline std::vector<ToneHeard> play_on_device(const std::vector<Tone>& tones, double rate_off,
                                             bool follow, std::int64_t end_us,
                                             std::uint16_t divisor = 1193) {
    constexpr int buffer = 480;
    FakeClock clock;
    sdl::SpeakerStream stream(clock, follow);
    const double buffer_us = buffer * 1e6 / audio_rate_hz / (1 + rate_off);
    // Changes in host time order, each made when the clock reaches it.
    struct Change {
        std::int64_t time_us;
        bool on;
    };
    std::vector<Change> changes;
    for (const Tone& t : tones) {
        changes.push_back({t.on_us, true});
        changes.push_back({t.off_us, false});
    }
    std::size_t next_change = 0;
    std::vector<std::int16_t> samples(buffer);
    std::vector<double> played_at;  // device time of every sample that is not silent
    std::vector<std::int64_t> played;
    const std::int64_t start_us = 1000;
    for (std::int64_t k = 0;; ++k) {
        // The device's clock, and a callback up to half a millisecond off it.
        const double due = start_us + k * buffer_us;
        const double jitter = ((k * 7919) % 101 - 50) * 10.0;
        const auto ask_at = static_cast<std::int64_t>(due + jitter);
        if (ask_at > end_us) break;
        while (next_change < changes.size() && changes[next_change].time_us <= ask_at) {
            clock.set(changes[next_change].time_us);
            stream.speaker(changes[next_change].on, changes[next_change].on ? divisor : 0);
            ++next_change;
        }
        clock.set(ask_at);
        stream.fill(samples.data(), buffer);
        // The device plays the buffer from its own clock's time for it, sample by sample.
        for (int i = 0; i < buffer; ++i) {
            if (samples[static_cast<std::size_t>(i)] == 0) continue;
            played.push_back(k * buffer + i);
            played_at.push_back(due + i * buffer_us / buffer);
        }
    }
    // Tones are runs of sound apart by more than a ramp's silence.
    std::vector<ToneHeard> heard;
    const double sample_us = buffer_us / buffer;
    for (std::size_t i = 0; i < played.size(); ++i) {
        if (i == 0 || played[i] - played[i - 1] > ramp_samples) {
            heard.push_back({played_at[i], played_at[i]});
        }
        // The last sample of the tone itself is the one before its release of ramp_samples.
        heard.back().end_us = played_at[i] - (ramp_samples - 1) * sample_us;
    }
    return heard;
}

}  // namespace pelzak::test
