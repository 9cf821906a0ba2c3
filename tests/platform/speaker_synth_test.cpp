// The speaker's samples: each change at its own sample, the tone's pitch, its level and ramps.
#include "host_kit/speaker_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace pelzak {
namespace {

std::vector<std::int16_t> render(const std::vector<ScheduledChange>& changes, int count,
                                 int chunk = 0,
                                 SpeakerSynth::Mode mode = SpeakerSynth::Mode::smooth) {
    SpeakerSynth synth(mode);
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    if (chunk == 0) chunk = count;
    std::size_t next = 0;
    for (int first = 0; first < count; first += chunk) {
        const int n = std::min(chunk, count - first);
        std::vector<ScheduledChange> in_chunk;
        while (next < changes.size() && changes[next].sample < first + n)
            in_chunk.push_back(changes[next++]);
        synth.render(std::span(out.data() + first, static_cast<std::size_t>(n)), first, in_chunk);
    }
    return out;
}

// Rising zero crossings per second, measured between the first and the last one.
double frequency_hz(const std::vector<std::int16_t>& s, int from, int to) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (int i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            const double at = i - 1 + double(-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return (crossings - 1) * double(audio_rate_hz) / (last - first);
}

TEST(SpeakerSynth, SilentWithoutATone) {
    const auto s = render({}, 4800);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }));
}

TEST(SpeakerSynth, ToneStartsAndEndsAtItsOwnSamplesWithShortRamps) {
    const auto s = render({{1000, true, 198}, {3400, false, 0}}, 4800);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(s[i], 0) << i;
    EXPECT_NE(s[1000], 0);
    // The ramp: the first sample is a small fraction of the full level, no click.
    EXPECT_LT(std::abs(s[1000]), tone_amplitude / 10);
    EXPECT_GT(std::abs(s[1000 + ramp_samples + 2]), tone_amplitude / 2);
    EXPECT_NE(s[3400], 0);  // the release
    for (int i = 3400 + ramp_samples; i < 4800; ++i)
        ASSERT_EQ(s[i], 0) << i;
}

TEST(SpeakerSynth, PitchIsTheTimersFrequency) {
    // 1193181 / 198 = 6026.2 Hz; 1193181 / 2711 = 440.1 Hz.
    const auto high = render({{0, true, 198}}, 48000);
    EXPECT_NEAR(frequency_hz(high, 100, 48000), 6026.2, 0.5);
    const auto low = render({{0, true, 2711}}, 48000);
    EXPECT_NEAR(frequency_hz(low, 100, 48000), 440.1, 0.1);
}

TEST(SpeakerSynth, ComfortableLevelBelowFullScale) {
    const auto s = render({{0, true, 2711}}, 4800);
    const auto [low, high] = std::minmax_element(s.begin(), s.end());
    EXPECT_EQ(*high, tone_amplitude);
    EXPECT_EQ(*low, -tone_amplitude);
    EXPECT_LT(tone_amplitude, 32767 / 4);
}

TEST(SpeakerSynth, BuffersJoinWithoutASeam) {
    const std::vector<ScheduledChange> changes = {
        {700, true, 198}, {1500, true, 1000}, {2900, false, 0}, {3000, true, 500}};
    EXPECT_EQ(render(changes, 4800, 480), render(changes, 4800));
}

TEST(SpeakerSynth, NewPitchWhileSoundingHasNoGap) {
    const auto s = render({{0, true, 198}, {2400, true, 1000}}, 4800);
    // No run of silence around the change: the wave goes on at the new pitch.
    int zeros = 0;
    for (int i = 2300; i < 2600; ++i)
        zeros += s[i] == 0;
    EXPECT_LE(zeros, 2);
    EXPECT_NEAR(frequency_hz(s, 2500, 4800), 1193.2, 2);
}

std::vector<std::int16_t> ideal(const std::vector<ScheduledChange>& changes, int count,
                                int chunk = 0) {
    return render(changes, count, chunk, SpeakerSynth::Mode::ideal_square);
}

// The recording's wave: 8000 or -8000 by whole half periods from the state's first sample. For
// divisor 1193 a half period is 48000 × 1193 / (2 × 1193181) = 23.997 samples: samples 0 to 23
// high, 24 to 47 low, 48 high again, and a state begun again starts high again.
TEST(IdealSquare, HalfPeriodsCountedFromTheStatesFirstSample) {
    const auto s = ideal({{100, true, 1193}, {300, true, 1193}, {400, false, 0}}, 500);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(s[i], 0) << i;
    struct Expect {
        int sample;
        std::int16_t value;
    };
    for (const Expect e : {Expect{100, 8000},
                           {123, 8000},
                           {124, -8000},
                           {147, -8000},
                           {148, 8000},
                           {299, 8000},
                           {300, 8000},
                           {323, 8000},
                           {324, -8000},
                           {399, 8000},
                           {400, 0},
                           {499, 0}})
        EXPECT_EQ(s[e.sample], e.value) << e.sample;
}

TEST(IdealSquare, DivisorZeroIsSilentAndBuffersJoinWithoutASeam) {
    EXPECT_EQ(ideal({{0, true, 0}}, 960), std::vector<std::int16_t>(960, 0));
    const std::vector<ScheduledChange> changes = {{7, true, 198},
                                                  {1500, true, 1000},
                                                  {1500, true, 2711},
                                                  {2900, false, 0},
                                                  {3000, true, 500}};
    EXPECT_EQ(ideal(changes, 4800, 480), ideal(changes, 4800));
}

}  // namespace
}  // namespace pelzak
