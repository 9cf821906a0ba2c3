#include "host_kit/speaker_synth.h"

#include <algorithm>
#include <cmath>

#include "host_kit/pit_clock.h"

namespace pelzak {

namespace {

// The integral of the square wave (+1 in the first half of a cycle, -1 in the second) from the
// start of the cycle to the point f of it, 0 to 1.
double square_integral(double f) {
    return f < 0.5 ? f : 1.0 - f;
}

}  // namespace

void SpeakerSynth::apply(const ScheduledChange& change) {
    if (mode_ == Mode::ideal_square) {
        on_ = change.on;
        divisor_ = change.divisor;
        state_start_ = change.sample;
        return;
    }
    if (!change.on) {
        on_ = false;
        return;
    }
    const double divisor = change.divisor == 0 ? 65536.0 : change.divisor;  // as the timer counts
    // A tone out of silence starts at the top of its wave, as the speaker's gate opens.
    if (!on_ && gain_ == 0) phase_ = 0;
    on_ = true;
    step_ = pit_frequency_hz / divisor / audio_rate_hz;
}

std::int16_t SpeakerSynth::next_smooth_sample() {
    constexpr double ramp_step = 1.0 / ramp_samples;
    gain_ = on_ ? std::min(1.0, gain_ + ramp_step) : std::max(0.0, gain_ - ramp_step);
    if (gain_ == 0) return 0;
    double end = phase_ + step_;
    end -= std::floor(end);
    const double mean = (square_integral(end) - square_integral(phase_)) / step_;
    phase_ = end;
    return static_cast<std::int16_t>(std::lround(tone_amplitude * gain_ * mean));
}

void SpeakerSynth::fill(std::span<std::int16_t> out, std::int64_t first) {
    if (mode_ == Mode::smooth) {
        for (std::int16_t& s : out)
            s = next_smooth_sample();
        return;
    }
    if (!on_ || divisor_ == 0) {
        std::fill(out.begin(), out.end(), std::int16_t{0});
        return;
    }
    const std::int64_t per = std::int64_t{audio_rate_hz} * divisor_;
    std::int64_t n = first - state_start_;
    for (std::int16_t& s : out) {
        s = (n * 2 * pit_frequency_hz / per) % 2 == 0 ? ideal_amplitude : -ideal_amplitude;
        ++n;
    }
}

void SpeakerSynth::render(std::span<std::int16_t> out, std::int64_t first,
                          std::span<const ScheduledChange> changes) {
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < out.size()) {
        const std::int64_t sample = first + static_cast<std::int64_t>(i);
        while (next < changes.size() && changes[next].sample <= sample)
            apply(changes[next++]);
        std::size_t end = out.size();
        if (next < changes.size())
            end = std::min(end, static_cast<std::size_t>(changes[next].sample - first));
        fill(out.subspan(i, end - i), sample);
        i = end;
    }
    while (next < changes.size())
        apply(changes[next++]);  // changes past the end take effect now rather than never
}

}  // namespace pelzak
