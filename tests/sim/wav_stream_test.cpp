#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/sim/wav_file.h"
#include "support/game_dir.h"

namespace pelzak::sim {
namespace {

using test::GameDir;

// The file's samples after its 44-byte header.
std::vector<std::int16_t> samples_of(const std::string& wav) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) |
                                                static_cast<unsigned char>(wav[i + 1]) << 8));
    }
    return out;
}

// Written a stretch at a time, the file holds the samples of the whole sound rendered at once:
// tones that start inside one sample, follow each other without a pause, span many blocks, and
// a silence between them.
TEST(WavStream, FileHoldsTheSoundRenderedWhole) {
    GameDir dir;
    const std::vector<SpeakerChange> changes = {
        {3, true, 1193},       {10, true, 2000},     {250'017, false, 0},
        {250'018, true, 4000}, {900'000, true, 150}, {2'000'000, false, 0},
    };
    const std::int64_t end_us = 2'345'678;
    {
        WavWriter writer("a.wav");
        for (const SpeakerChange& c : changes)
            writer.change(c);
        ASSERT_TRUE(writer.finish(end_us));
        EXPECT_FALSE(writer.cut());
    }
    const std::string wav = dir.read("a.wav");
    const std::vector<std::int16_t> whole = render_speaker(changes, end_us);
    EXPECT_EQ(samples_of(wav), whole);
    const auto data_bytes = static_cast<std::uint32_t>(static_cast<unsigned char>(wav[40])) |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(wav[41])) << 8 |
                            static_cast<std::uint32_t>(static_cast<unsigned char>(wav[42])) << 16;
    EXPECT_EQ(data_bytes, whole.size() * 2);
}

// Silences are written as runs of zeros (long ones left as holes for the file system): the file
// holds the same samples as the sound rendered whole, whether the silence begins the sound, lies
// between tones, ends it, or is all of it.
struct SilenceCase {
    std::string name;
    std::vector<SpeakerChange> changes;
    std::int64_t end_us;
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class WavSilence : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(WavSilence, FileHoldsTheSoundRenderedWhole) {
    GameDir dir;
    const SilenceCase& c = GetParam();
    {
        WavWriter writer("a.wav");
        for (const SpeakerChange& change : c.changes)
            writer.change(change);
        ASSERT_TRUE(writer.finish(c.end_us));
    }
    const std::string wav = dir.read("a.wav");
    const std::vector<std::int16_t> whole = render_speaker(c.changes, c.end_us);
    ASSERT_EQ(wav.size(), 44 + whole.size() * 2);
    EXPECT_EQ(samples_of(wav), whole);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WavSilence,
    ::testing::Values(
        SilenceCase{
            "LongSilenceFirst", {{20'000'000, true, 1193}, {20'050'000, false, 0}}, 20'100'000},
        SilenceCase{"ShortAndLongSilencesBetween",
                    {{0, true, 198},
                     {50'000, false, 0},
                     {50'100, true, 150},
                     {90'000, false, 0},
                     {5'000'000, true, 4000},
                     {5'000'000, false, 0},
                     {5'000'010, true, 2000},
                     {5'100'000, false, 0}},
                    5'100'021},
        SilenceCase{"LongSilenceLast", {{0, true, 1193}, {30'000, false, 0}}, 12'000'000},
        SilenceCase{"OnlySilence", {}, 3'000'000},
        // A tone of divisor 0 is silent too, rendered as it sounds.
        SilenceCase{"SilentDivisor", {{1'000, true, 0}, {2'000'000, false, 0}}, 4'000'000}),
    [](const auto& info) { return info.param.name; });

TEST(WavStream, FolderThatCannotHoldTheFileIsReported) {
    GameDir dir;
    WavWriter writer("no-such-folder/a.wav");
    writer.change({0, true, 1193});
    EXPECT_FALSE(writer.finish(1000));
}

}  // namespace
}  // namespace pelzak::sim
