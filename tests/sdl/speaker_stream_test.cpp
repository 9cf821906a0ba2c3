// The stream on a device whose clock is off the host's by a percent either way: tones keep
// their lengths and their spacing to a tenth of a millisecond where they are heard, and start the
// same delay after sound_on as on a device that keeps the host's time.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pelzak::sdl
