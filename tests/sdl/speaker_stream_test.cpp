// The stream on a device whose clock is off the host's by a percent either way: tones keep
// their lengths and their spacing to a tenth of a millisecond where they are heard, and start the
// same delay after sound_on as on a device that keeps the host's time.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/fake_sound_device.h"

namespace pelzak::sdl {
namespace {

struct DriftCase {
    std::string name;
    double rate_off;
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceClock : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DeviceClock, TonesKeepLengthSpacingAndDelay) {
    const std::vector<test::Tone> played = test::jingle_tones(24);
    const auto heard =
        test::play_on_device(played, GetParam().rate_off, true, played.back().off_us + 100'000);
    ASSERT_EQ(heard.size(), played.size());
    const double sample_us = 1e6 / audio_rate_hz;
    for (std::size_t i = 0; i < played.size(); ++i) {
        const double length = heard[i].end_us - heard[i].start_us + sample_us;
        EXPECT_NEAR(length, played[i].off_us - played[i].on_us, 100) << "tone " << i;
        if (i > 0) {
            EXPECT_NEAR(heard[i].start_us - heard[i - 1].start_us,
                        played[i].on_us - played[i - 1].on_us, 100)
                << "tone " << i;
        }
        const double delay = heard[i].start_us - played[i].on_us;
        EXPECT_GT(delay, audio_delay_us - 1'500) << "tone " << i;
        EXPECT_LT(delay, audio_delay_us + 1'500) << "tone " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Drift, DeviceClock,
                         ::testing::Values(DriftCase{"OnePercentSlow", -0.01},
                                           DriftCase{"OnTime", 0.0},
                                           DriftCase{"OnePercentFast", 0.01}),
                         [](const auto& info) { return info.param.name; });

// A device that opens 30 ms after sound_on (longer than the usual delay): the tone that waited
// plays whole from the stream's first sample, and after the silence that follows, the next tone
// has the usual delay again.
TEST(SlowStart, WaitingToneKeepsItsLengthAndTheDelayComesBack) {
    test::FakeClock clock;
    SpeakerStream stream(clock, true);
    const std::int64_t opened_us = 31'000;
    const std::int64_t second_on_us = 600'005;
    struct Change {
        std::int64_t at_us;
        bool on;
    };
    const Change changes[] = {
        {1'000, true}, {41'000, false}, {second_on_us, true}, {second_on_us + 20'000, false}};
    std::size_t next = 0;
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(480);
    for (int k = 0; k < 100; ++k) {
        const std::int64_t at = opened_us + k * 10'000;
        for (; next < std::size(changes) && changes[next].at_us <= at; ++next) {
            clock.set(changes[next].at_us);
            stream.speaker(changes[next].on, changes[next].on ? 1193 : 0);
        }
        clock.set(at);
        stream.fill(buffer.data(), static_cast<int>(buffer.size()));
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    // Runs of sound, as sample numbers.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == 0) continue;
        if (runs.empty() || i - runs.back().second > ramp_samples) runs.push_back({i, i});
        runs.back().second = i;
    }
    ASSERT_EQ(runs.size(), 2u);
    const double sample_us = 1e6 / audio_rate_hz;
    auto length_us = [&](std::pair<std::size_t, std::size_t> r) {
        return (r.second - r.first + 1 - (ramp_samples - 1)) * sample_us;
    };
    EXPECT_EQ(runs[0].first, 0u);
    EXPECT_NEAR(length_us(runs[0]), 40'000, 100);
    EXPECT_NEAR(length_us(runs[1]), 20'000, 100);
    const double second_heard_us = opened_us + runs[1].first * sample_us;
    EXPECT_NEAR(second_heard_us - second_on_us, audio_delay_us, 500);
}

// A device without a clock of its own (SDL's disk and dummy drivers): it asks for the next buffer
// a set time after the last one was handed over, as a driver that sleeps between its calls
// does, and the stream keeps the host's time with it. (A device that asks at once, and so waits
// in the stream's fill, is the disk-audio test's.) Over a minute of tones each one starts
// within a millisecond of the first one's delay, and each lasts its samples exactly.
struct ClocklessCase {
    std::string name;
    std::int64_t pause_us;  // from the end of one fill to the device's next call
};

void PrintTo(const ClocklessCase& c, std::ostream* os) {
    *os << c.name;
}

class ClocklessDevice : public ::testing::TestWithParam<ClocklessCase> {};

TEST_P(ClocklessDevice, DelayStaysLengthsExactOverAMinute) {
    std::vector<test::Tone> played = test::jingle_tones(600);
    ASSERT_GT(played.back().off_us, 60'000'000);
    test::FakeClock clock;
    SpeakerStream stream(clock, false);
    constexpr int buffer = 480;
    const double sample_us = 1e6 / audio_rate_hz;
    std::vector<std::int16_t> samples(buffer);
    struct Change {
        std::int64_t time_us;
        bool on;
    };
    std::vector<Change> changes;
    for (const test::Tone& t : played) {
        changes.push_back({t.on_us, true});
        changes.push_back({t.off_us, false});
    }
    std::size_t next_change = 0;
    // Tones as the device took them: each one's first sample at the device's call for its
    // buffer, and its first and last sample numbers.
    std::vector<double> heard_start_us;
    std::vector<std::pair<std::int64_t, std::int64_t>> heard;
    std::int64_t sample = 0;
    std::int64_t ask_us = 1'000;
    while (ask_us < played.back().off_us + 100'000) {
        while (next_change < changes.size() && changes[next_change].time_us <= ask_us) {
            clock.set(changes[next_change].time_us);
            stream.speaker(changes[next_change].on, changes[next_change].on ? 1193 : 0);
            ++next_change;
        }
        clock.set(ask_us);
        stream.fill(samples.data(), buffer);
        for (int i = 0; i < buffer; ++i, ++sample) {
            if (samples[static_cast<std::size_t>(i)] == 0) continue;
            if (heard.empty() || sample - heard.back().second > ramp_samples) {
                heard_start_us.push_back(static_cast<double>(ask_us) + i * sample_us);
                heard.emplace_back(sample, sample);
            }
            heard.back().second = sample;
        }
        ask_us = clock.now_us() + GetParam().pause_us;
    }
    ASSERT_EQ(heard_start_us.size(), played.size());
    const double first_delay = heard_start_us[0] - static_cast<double>(played[0].on_us);
    for (std::size_t i = 0; i < played.size(); ++i) {
        const double delay = heard_start_us[i] - static_cast<double>(played[i].on_us);
        EXPECT_NEAR(delay, first_delay, 1'000) << "tone " << i;
        // The tone's samples and its release of ramp_samples - 1 after the last one.
        const double length_us =
            static_cast<double>(heard[i].second - heard[i].first + 1 - (ramp_samples - 1)) *
            sample_us;
        EXPECT_NEAR(length_us, played[i].off_us - played[i].on_us, sample_us) << "tone " << i;
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Clockless, ClocklessDevice,
                         // SDL's disk driver at its default sleeps a buffer's 10 ms between calls,
                         // and wakes a little late; a loaded machine wakes it later.
                         ::testing::Values(ClocklessCase{"SleepsABuffer", 10'000},
                                           ClocklessCase{"SleepsABufferAndABit", 10'130},
                                           ClocklessCase{"SleepsABufferAndMore", 10'700}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pelzak::sdl
