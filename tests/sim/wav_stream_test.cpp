#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sim/wav_file.h"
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

TEST(WavStream, FolderThatCannotHoldTheFileIsReported) {
    GameDir dir;
    WavWriter writer("no-such-folder/a.wav");
    writer.change({0, true, 1193});
    EXPECT_FALSE(writer.finish(1000));
}

}  // namespace
}  // namespace pelzak::sim
