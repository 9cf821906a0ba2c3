// The game's sounds: the food, game-over and new-best jingles as speaker tones, or their silent
// waits when the sound is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::calls;
using test::GameDir;
using test::GameSetup;
using test::play;

struct Tone {
    std::uint16_t divisor;
    int start_ms;   // from the start of the jingle
    int length_ms;  // sounding
    friend bool operator==(const Tone&, const Tone&) = default;
};

void PrintTo(const Tone& t, std::ostream* os) {
    *os << "{" << t.divisor << " at " << t.start_ms << " for " << t.length_ms << "}";
}

// The speaker's tones from the change with index first on, timed from that change.
std::vector<Tone> tones(const sim::SimRun& run, std::size_t first, std::size_t count) {
    std::vector<Tone> found;
    const std::int64_t origin = run.speaker.at(first).time_us;
    for (std::size_t i = first; i + 1 < run.speaker.size() && found.size() < count; i += 2) {
        const auto& on = run.speaker[i];
        const auto& off = run.speaker[i + 1];
        EXPECT_TRUE(on.on);
        EXPECT_FALSE(off.on);
        found.push_back({on.divisor, static_cast<int>((on.time_us - origin) / 1000),
                         static_cast<int>((off.time_us - on.time_us) / 1000)});
    }
    return found;
}

// 6000 Hz sounds as 1193181 / 198, 4000 Hz as / 298, 8000 Hz as / 149.
const std::vector<Tone> food_jingle{{198, 0, 50}, {198, 100, 50}};
const std::vector<Tone> game_over_jingle{{198, 0, 50}, {298, 100, 100}};
const std::vector<Tone> new_best_jingle{{198, 0, 50}, {198, 150, 50}, {149, 250, 100}};

TEST(Jingles, FoodThenGameOverWithSoundOn) {
    GameDir dir;
    GameSetup setup;
    setup.sound = "Tak";
    const auto run = play("", setup);  // one food, then the right edge in turn 13
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.speaker.size(), 8u);
    EXPECT_EQ(run.speaker[0].time_us / 1000, 750);  // as soon as the first food is drawn
    EXPECT_EQ(tones(run, 0, 2), food_jingle);
    EXPECT_EQ(run.speaker[4].time_us / 1000, 1500);  // the last turn's wait ends at 1500 ms
    EXPECT_EQ(tones(run, 4, 2), game_over_jingle);
    EXPECT_EQ(run.end_us / 1000, 1700);
}

TEST(Jingles, NewBestBeforeTheNameEntry) {
    GameDir dir;
    GameSetup setup;
    setup.sound = "Tak";
    setup.bestScore = -1;
    const auto run = play("wait 5000\nkey Enter\n", setup);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.speaker.size(), 10u);
    EXPECT_EQ(tones(run, 4, 3), new_best_jingle);
    // The name entry's box comes when the last tone has ended.
    const auto box = calls(run, "outtextxy 140 210");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(static_cast<std::int64_t>(test::time_ms_of(box[0]) * 1000), run.speaker[9].time_us);
}

// The frequency of the rendered sound between speaker change index (on) and the next (off),
// from its sign changes.
double sounded_hz(const sim::SimRun& run, const std::vector<std::int16_t>& samples,
                  std::size_t index) {
    const auto from = static_cast<std::size_t>(run.speaker.at(index).time_us * 48 / 1000);
    const auto to = static_cast<std::size_t>(run.speaker.at(index + 1).time_us * 48 / 1000);
    int changes = 0;
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
        if ((samples[i] > 0) != (samples[i - 1] > 0)) {
            if (changes == 0) first = i;
            last = i;
            ++changes;
        }
    }
    if (changes < 3) return 0;
    return (changes - 1) / 2.0 / (static_cast<double>(last - first) / 48000);
}

struct PitchCase {
    const char* name;
    std::int16_t best_score;  // -1: the new-best jingle
    std::size_t change;       // the tone's first speaker change
    double hz;
};

void PrintTo(const PitchCase& c, std::ostream* os) {
    *os << c.name;
}

class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, IsTheTimersFrequencyForTheDivisor) {
    GameDir dir;
    const PitchCase c = GetParam();
    GameSetup setup;
    setup.sound = "Tak";
    setup.bestScore = c.best_score;
    const auto run = play("wait 5000\nkey Enter\n", setup);
    ASSERT_EQ(run.status, 0);
    EXPECT_NEAR(sounded_hz(run, run.audio(), c.change), c.hz, c.hz * 0.005);
}

INSTANTIATE_TEST_SUITE_P(Tones, Pitch,
                         ::testing::Values(PitchCase{"food_6026", 1000, 0, 6026.2},
                                           PitchCase{"game_over_low_4004", 1000, 6, 4003.9},
                                           PitchCase{"new_best_high_6026", -1, 6, 6026.2},
                                           PitchCase{"new_best_last_8008", -1, 8, 8007.9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SilentCase {
    const char* name;
    const char* sound;
    std::int16_t best_score;  // -1: a new best after a score of 0
};

void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundOff : public ::testing::TestWithParam<SilentCase> {};

// Anything but exactly "Tak": no tone at all; the food waits 150 ms and either end 200 ms.
TEST_P(SoundOff, PutsSilentWaitsInPlaceOfEveryJingle) {
    GameDir dir;
    const SilentCase c = GetParam();
    GameSetup setup;
    setup.sound = c.sound;
    setup.bestScore = c.best_score;
    const auto run = play("wait 5000\nkey Enter\n", setup);
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.speaker.empty());
    EXPECT_TRUE(calls(run, "sound_on").empty());
    const auto waits = calls(run, "delay_ms");
    std::vector<std::string> long_waits;
    for (const auto& w : waits)
        if (test::call_of(w) != "delay_ms 50") long_waits.push_back(test::call_of(w));
    EXPECT_EQ(long_waits,
              (std::vector<std::string>{"delay_ms 700", "delay_ms 150", "delay_ms 200"}));
    const auto score = calls(run, "outtextxy 500 44");
    ASSERT_EQ(score.size(), 1u);
    // The silent wait comes right after the food has been scored.
    const auto food_wait = std::find(run.trace.begin(), run.trace.end(), score[0]) + 1;
    EXPECT_EQ(test::call_of(*food_wait), "delay_ms 150");
}

INSTANTIATE_TEST_SUITE_P(Texts, SoundOff,
                         ::testing::Values(SilentCase{"nie", "Nie", 1000},
                                           SilentCase{"lower_case", "tak", 1000},
                                           SilentCase{"empty", "", 1000},
                                           SilentCase{"trailing_blank", "Tak ", 1000},
                                           SilentCase{"new_best_nie", "Nie", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
