/*
 * Checks the sound that speaker calls produce, on a timeline of 48 samples per millisecond. Each
 * test runs a small program of delays and speaker calls through run_with, then measures the
 * recorded audio with first_tone, so start and length can be compared to the exact sample.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/platform.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

struct Tone {
    std::size_t first = 0;  // first sounding sample
    std::size_t length = 0;
    double frequency_hz = 0;
};

// The first stretch of non-zero samples, its length and its frequency from the sign changes.
Tone first_tone(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
    Tone t;
    std::size_t i = from;
    while (i < samples.size() && samples[i] == 0)
        ++i;
    t.first = i;
    std::vector<std::size_t> changes;
    for (; i < samples.size() && samples[i] != 0; ++i) {
        if (i > t.first && (samples[i] > 0) != (samples[i - 1] > 0)) changes.push_back(i);
    }
    t.length = i - t.first;
    // Half periods between the first and the last change of sign.
    if (changes.size() >= 2) {
        const double span = static_cast<double>(changes.back() - changes.front()) / 48000.0;
        // Changes of sign are half a period apart, so n of them span n - 1 half periods. At 1000
        // Hz they come every 24 samples: three span 48 samples, or 1 ms, and 2 / 2 / 0.001 gives
        // 1000.
        t.frequency_hz = static_cast<double>(changes.size() - 1) / 2.0 / span;
    }
    return t;
}

struct ToneCase {
    std::uint16_t asked_hz;
    // For 6000 Hz the divisor is 198.86 cut to 198, and 1193181 / 198 gives 6026.2.
    double sounded_hz;  // 1193181 / (1193181 / asked), the divisor being whole
};

void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.asked_hz << " Hz asked, " << c.sounded_hz << " Hz sounded";
}

class SpeakerTones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SpeakerTones, SoundTheTimerDivisorsFrequencyForTheirLength) {
    GameDir dir;
    const ToneCase c = GetParam();
    const auto run = run_with("", [&c] {
        delay_ms(10);
        sound_on(c.asked_hz);
        delay_ms(50);
        sound_off();
        delay_ms(10);
    });
    const Tone tone = first_tone(run.audio());
    EXPECT_EQ(tone.first, 480u);    // 10 ms in
    EXPECT_EQ(tone.length, 2400u);  // 50 ms
    EXPECT_NEAR(tone.frequency_hz, c.sounded_hz, c.sounded_hz * 0.01);
    EXPECT_EQ(run.audio().size(), 70u * 48);
}

INSTANTIATE_TEST_SUITE_P(GameTones, SpeakerTones,
                         ::testing::Values(ToneCase{6000, 6026.2}, ToneCase{4000, 4004.0},
                                           ToneCase{8000, 8007.9}, ToneCase{440, 440.0}),
                         [](const auto& info) {
                             return std::to_string(info.param.asked_hz) + "_hz";
                         });

TEST(Speaker, EighteenHertzOrLessChangesNothing) {
    GameDir dir;
    const auto run = run_with("", [] {
        sound_on(18);
        delay_ms(20);
        sound_on(1000);
        delay_ms(20);
        sound_on(10);  // the 1000 Hz tone goes on
        delay_ms(20);
        sound_off();
    });
    // Only the 1000 Hz tone's start and its end are recorded. For 18 Hz the divisor would be
    // 66287, more than 16 bits hold. The tone starts after the first 20 ms (960 samples) and lasts
    // 40 ms, through the call for 10 Hz.
    ASSERT_EQ(run.speaker.size(), 2u);
    EXPECT_EQ(run.speaker[0].divisor, 1193);
    const Tone tone = first_tone(run.audio());
    EXPECT_EQ(tone.first, 960u);
    EXPECT_EQ(tone.length, 1920u);
}

}  // namespace
}  // namespace pelzak
