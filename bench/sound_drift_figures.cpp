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
    // A tone after the silence: the device was closed, sound_on opens it again, and the device
    // takes open_us to ask for its first buffer; beside a tone on a device that stayed open.
    for (const std::int64_t open_us : {-1LL, 2'000LL, 10'000LL, 30'000LL}) {
        test::FakeClock clock;
        sdl::SpeakerStream stream(clock, true);
        std::vector<std::int16_t> buffer(480);
        std::int64_t t = 1'000;
        for (int k = 0; k < 300; ++k, t += 10'000) {
            clock.set(t);
            stream.fill(buffer.data(), 480);
        }
        const std::int64_t on_us = t - 3'000;
        std::int64_t first_fill = t;
        if (open_us >= 0) {
            stream.hold_if_silent();
            stream.restart();
            first_fill = on_us + open_us;  // sound_on wakes the device thread
        }
        clock.set(on_us);
        stream.speaker(true, 1193);
        double heard = -1;
        std::int64_t fill_at = open_us >= 0 ? first_fill : t;
        for (int k = 0; k < 10 && heard < 0; ++k, fill_at += 10'000) {
            clock.set(fill_at);
            stream.fill(buffer.data(), 480);
            for (int i = 0; i < 480 && heard < 0; ++i) {
                if (buffer[static_cast<std::size_t>(i)] != 0) heard = fill_at + i * sample_us;
            }
        }
        if (open_us < 0) {
            std::printf("a tone on the open device: heard %.2f ms after sound_on\n",
                        (heard - on_us) / 1000);
        } else {
            std::printf(
                "a tone after the silence, the device opening in %.0f ms: heard %.2f ms "
                "after sound_on\n",
                open_us / 1000.0, (heard - on_us) / 1000);
        }
    }
    return 0;
}
