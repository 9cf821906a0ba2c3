// The PC speaker as samples: a square wave of 1193181 / divisor Hz while it sounds, silence
// otherwise. Each change of the speaker takes effect at its own sample; a short ramp at the start
// and the end of a tone keeps them from clicking.
#pragma once

#include <cstdint>
#include <span>

namespace pelzak::sdl {

inline constexpr int audio_rate_hz = 48000;
inline constexpr int ramp_samples = 24;  // half a millisecond
inline constexpr std::int16_t tone_amplitude = 6000;

struct ScheduledChange {
    std::int64_t sample = 0;  // the stream sample at which it takes effect
    bool on = false;
    std::uint16_t divisor = 0;
};

class SpeakerSynth {
  public:
    // Fills out with the stream's samples from first on. changes are in order of their samples;
    // one before first takes effect at first.
    void render(std::span<std::int16_t> out, std::int64_t first,
                std::span<const ScheduledChange> changes);

  private:
    void apply(const ScheduledChange& change);
    std::int16_t next_sample();

    bool on_ = false;
    double step_ = 0;   // the tone's cycles per sample
    double phase_ = 0;  // where in its cycle the tone is, 0 to 1
    double gain_ = 0;   // the ramp, 0 silent to 1 full
};

}  // namespace pelzak::sdl
