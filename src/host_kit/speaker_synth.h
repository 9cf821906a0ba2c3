// The PC speaker as samples, for every host: a square wave of 1193181 / divisor Hz while it
// sounds, silence otherwise, each change of the speaker taking effect at its own sample.
#pragma once

#include <cstdint>
#include <span>

namespace pelzak {

inline constexpr int audio_rate_hz = 48000;
inline constexpr int ramp_samples = 24;  // half a millisecond
inline constexpr std::int16_t tone_amplitude = 6000;
inline constexpr std::int16_t ideal_amplitude = 8000;

struct ScheduledChange {
    std::int64_t sample = 0;  // the stream sample at which it takes effect
    bool on = false;
    std::uint16_t divisor = 0;
};

class SpeakerSynth {
  public:
    enum class Mode : std::uint8_t {
        // For a sound device: a short ramp at the start and the end of a tone keeps them from
        // clicking, and each sample is the wave's mean over its span, without the aliasing hiss
        // of a square wave sampled at single points. A divisor of 0 counts as 65536, as the
        // timer counts.
        smooth,
        // For a recording that can be checked sample by sample: the ideal square wave of
        // amplitude 8000, its half periods counted in whole numbers from the sample at which the
        // speaker's state began (sample n of it is in half period n × 2 × 1193181 / (48000 ×
        // divisor)); a divisor of 0 is silent.
        ideal_square,
    };

    explicit SpeakerSynth(Mode mode = Mode::smooth) : mode_(mode) {}

    // Fills out with the stream's samples from first on. changes are in order of their samples;
    // one before first takes effect at first, one past the end at the end.
    void render(std::span<std::int16_t> out, std::int64_t first,
                std::span<const ScheduledChange> changes);

    // Whether the speaker is silent from the next sample on, ramp and all.
    bool silent() const { return !on_ && gain_ == 0; }

  private:
    void apply(const ScheduledChange& change);
    // Samples of the current state from first on.
    void fill(std::span<std::int16_t> out, std::int64_t first);
    std::int16_t next_smooth_sample();

    Mode mode_;
    bool on_ = false;
    std::uint16_t divisor_ = 0;
    std::int64_t state_start_ = 0;  // the sample at which the speaker's state began
    double step_ = 0;               // the tone's cycles per sample
    double phase_ = 0;              // where in its cycle the tone is, 0 to 1
    double gain_ = 0;               // the ramp, 0 silent to 1 full
};

}  // namespace pelzak
