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

}  // namespace
}  // namespace pelzak::sdl
