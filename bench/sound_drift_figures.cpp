// Tones through the window's sound stream on a device whose clock is off the host's by a percent
// either way (tests/support/fake_sound_device.h): the worst error of a tone's length, of the
// spacing of tone starts and the range of the delay from sound_on to the tone heard, with the
// stream following the device's clock beside the same stream keeping the nominal 48000 Hz; a
// tone after the silence on a device that opens again; and SECONDS (60 unless given) of tones on
// SDL's disk driver, a device without a clock of its own, in real time: the delay from sound_on
// to each tone's first sample as the device takes it, against the first tone's, and each tone's
// length in samples against its sound_on to sound_off.
//
//   build/bench/sound_drift_figures [SECONDS]
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "hosts/window/speaker_stream.h"
#include "hosts/window/steady_clock.h"
#include "support/fake_sound_device.h"

namespace {

using namespace pelzak;

class RealClock final : public sdl::SpeakerStream::Clock {
  public:
    std::int64_t now_us() const override { return clock_.now_us(); }
    void sleep_until(std::int64_t time_us) const override { clock_.sleep_until(time_us); }

  private:
    sdl::SteadyClock clock_;
};

// What the disk driver's callback saw: each tone's first sample, at the host time the device
// asked for its buffer plus its place in it, and its first and last sample numbers.
struct DiskRun {
    RealClock clock;
    sdl::SpeakerStream stream{clock, false};
    std::mutex mutex;
    std::vector<double> start_us;
    std::vector<std::pair<std::int64_t, std::int64_t>> samples;
    std::int64_t next_sample = 0;
    double last_asked_us = -1;
    double longest_gap_us = 0;  // between two of the device's calls
};

void disk_callback(void* data, Uint8* bytes, int size) {
    auto& run = *static_cast<DiskRun*>(data);
    const auto asked_us = static_cast<double>(run.clock.now_us());
    auto* samples = reinterpret_cast<std::int16_t*>(bytes);
    const int count = size / 2;
    run.stream.fill(samples, count);
    const double sample_us = 1e6 / audio_rate_hz;
    std::lock_guard lock(run.mutex);
    if (run.last_asked_us >= 0)
        run.longest_gap_us = std::max(run.longest_gap_us, asked_us - run.last_asked_us);
    run.last_asked_us = asked_us;
    for (int i = 0; i < count; ++i, ++run.next_sample) {
        if (samples[i] == 0) continue;
        if (run.samples.empty() || run.next_sample - run.samples.back().second > ramp_samples) {
            run.start_us.push_back(asked_us + i * sample_us);
            run.samples.emplace_back(run.next_sample, run.next_sample);
        }
        run.samples.back().second = run.next_sample;
    }
}

// Tones through the stream on SDL's disk driver at its own pace (it sleeps a buffer's length
// between its calls) for about seconds.
int disk_driver_figures(int seconds) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return 1;
    DiskRun run;
    SDL_AudioSpec want{};
    want.freq = audio_rate_hz;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 480;
    want.callback = disk_callback;
    want.userdata = &run;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return 1;
    SDL_PauseAudioDevice(device, 0);
    // The jingle's tones, from half a second on, for the seconds asked; each change made at its
    // time on the host's clock, and the time it was made kept.
    const std::int64_t base = run.clock.now_us() + 500'000 - 3'000'000;
    std::vector<test::Tone> made;
    for (const test::Tone& t : test::jingle_tones(seconds * 12)) {
        if (t.off_us - 3'000'000 > std::int64_t{seconds} * 1'000'000) break;
        test::Tone m{};
        run.clock.sleep_until(base + t.on_us);
        m.on_us = run.clock.now_us();
        run.stream.speaker(true, 1193);
        run.clock.sleep_until(base + t.off_us);
        m.off_us = run.clock.now_us();
        run.stream.speaker(false, 0);
        made.push_back(m);
    }
    run.clock.sleep_until(run.clock.now_us() + 200'000);
    SDL_CloseAudioDevice(device);
    SDL_Quit();

    const std::size_t n = std::min(made.size(), run.start_us.size());
    const double first = run.start_us[0] - static_cast<double>(made[0].on_us);
    double least = 1e9;
    double most = -1e9;
    double length_error = 0;
    double spacing_error = 0;
    int beyond = 0;  // tones more than a millisecond off the first one's delay
    const double sample_us = 1e6 / audio_rate_hz;
    for (std::size_t i = 0; i < n; ++i) {
        const double delay = run.start_us[i] - static_cast<double>(made[i].on_us);
        if (std::abs(delay - first) > 1'000) ++beyond;
        least = std::min(least, delay);
        most = std::max(most, delay);
        const double length = static_cast<double>(run.samples[i].second - run.samples[i].first + 1 -
                                                  (ramp_samples - 1)) *
                              sample_us;
        length_error =
            std::max(length_error, std::abs(length - double(made[i].off_us - made[i].on_us)));
        if (i > 0) {
            spacing_error =
                std::max(spacing_error, std::abs(run.start_us[i] - run.start_us[i - 1] -
                                                 double(made[i].on_us - made[i - 1].on_us)));
        }
    }
    std::printf(
        "SDL's disk driver, %d s of tones: %zu of %zu tones heard; delay %.2f ms at the first, "
        "%.2f to %.2f ms in all (%+.2f to %+.2f ms of the first); worst length error %.3f ms "
        "(its samples), spacing %.3f ms; %d tones more than 1 ms off the first one's delay, "
        "the longest wait between the device's calls %.2f ms\n",
        seconds, run.start_us.size(), made.size(), first / 1000, least / 1000, most / 1000,
        (least - first) / 1000, (most - first) / 1000, length_error / 1000, spacing_error / 1000,
        beyond, run.longest_gap_us / 1000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int disk_seconds = argc > 1 ? std::atoi(argv[1]) : 60;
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
    std::fflush(stdout);
    return disk_seconds > 0 ? disk_driver_figures(disk_seconds) : 0;
}
