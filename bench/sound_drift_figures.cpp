// Tones through the window's sound stream on a device whose clock is off the host's by a percent
// either way (tests/support/fake_sound_device.h): the worst error of a tone's length, of the
// spacing of tone starts and the range of the delay from sound_on to the tone heard, with the
// stream following the device's clock beside the same stream keeping the nominal 48000 Hz.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "support/fake_sound_device.h"

int main() {
    using namespace pelzak;
    const std::vector<test::Tone> tones = test::jingle_tones(200);
    const std::int64_t at = tones.back().off_us;
    const double sample_us = 1e6 / audio_rate_hz;
    for (const double off : {-0.01, 0.0, 0.01}) {
        for (const bool follow : {true, false}) {
            const auto heard = test::play_on_device(tones, off, follow, at + 100'000);
            double length_error = 0;
            double spacing_error = 0;
            double least_delay = 1e9;
            double most_delay = -1e9;
            const std::size_t n = std::min(heard.size(), tones.size());
            for (std::size_t i = 0; i < n; ++i) {
                const double length = heard[i].end_us - heard[i].start_us + sample_us;
                length_error = std::max(
                    length_error, std::abs(length - double(tones[i].off_us - tones[i].on_us)));
                if (i > 0) {
                    spacing_error = std::max(spacing_error,
                                             std::abs(heard[i].start_us - heard[i - 1].start_us -
                                                      double(tones[i].on_us - tones[i - 1].on_us)));
                }
                least_delay = std::min(least_delay, heard[i].start_us - tones[i].on_us);
                most_delay = std::max(most_delay, heard[i].start_us - tones[i].on_us);
            }
            std::printf(
                "device clock %+.0f %%, %s: %zu of %zu tones; worst length error %.3f ms, "
                "spacing %.3f ms; delay %.2f to %.2f ms\n",
                off * 100, follow ? "stream follows it   " : "nominal 48000 Hz    ", heard.size(),
                tones.size(), length_error / 1000, spacing_error / 1000, least_delay / 1000,
                most_delay / 1000);
        }
    }
    return 0;
}
