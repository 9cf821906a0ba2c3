// Random key sequences through whole games: whatever comes (any code, extended keys with any scan
// code, floods of held keys, pauses, Alt+X, Esc), the run ends with a defined status and a
// settings file that reads back. Debug builds also check the board after every move.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::GameSetup;

std::string random_script(std::mt19937& rng) {
    auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const keys[] = {"Enter", "Esc",   "Alt+X",     "Up",     "Down",
                                       "Left",  "Right", "Backspace", "Ctrl+Z", "F1",
                                       "Del",   "Tab",   "a",         "Space"};
    std::string script;
    const int lines = below(60);
    for (int i = 0; i < lines; ++i) {
        switch (below(8)) {
            case 0:
                script += "code " + std::to_string(below(256)) + "\n";
                break;
            case 1:
                script += "code 0 " + std::to_string(below(256)) + "\n";
                break;
            case 2:
            case 3:
                script += std::string("key ") + keys[below(std::size(keys))] + "\n";
                break;
            case 4: {  // a held key: more than the queue holds
                const std::string key = keys[below(std::size(keys))];
                script += "key";
                for (int k = 0; k < 20; ++k)
                    script += " " + key;
                script += "\n";
                break;
            }
            default:
                script += "wait " + std::to_string(below(700)) + "\n";
                break;
        }
    }
    // Most runs end with keys that finish a pause or a name entry; the others stop in them.
    if (below(4) != 0)
        script += "wait 3000\nkey Enter\nwait 3000\nkey Enter\nwait 3000\nkey Enter\n";
    return script;
}

GameSetup random_setup(std::mt19937& rng) {
    static const std::int16_t levels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, -1, 11, 300};
    static const std::int16_t countdowns[] = {1, 2, 3, 0, -2};
    static const std::int16_t bests[] = {-5, 0, 3, 1000, 32767};
    GameSetup setup;
    setup.sound = rng() % 2 ? "Tak" : "Nie";
    setup.level = levels[rng() % std::size(levels)];
    setup.countdown = countdowns[rng() % std::size(countdowns)];
    setup.bestName = "Ala";
    setup.bestScore = bests[rng() % std::size(bests)];
    return setup;
}

// A decimal number as the writer writes it: no blanks, no leading zeros, "-" for a negative.
bool decimal_line(const std::string& s, std::int16_t value) {
    return s == std::to_string(value);
}

// The file's nine lines, each ending in CR LF, with the values the program held at its end.
void expect_nine_valid_lines(const std::string& file, const Settings& held) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t end; (end = file.find("\r\n", from)) != std::string::npos; from = end + 2)
        lines.push_back(file.substr(from, end - from));
    ASSERT_EQ(from, file.size()) << "bytes after the last line end";
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(file.find('\x1a'), std::string::npos);
    EXPECT_EQ(lines[0], "[Dzwiek]");
    EXPECT_EQ(lines[1], held.soundText);
    EXPECT_EQ(lines[2], "[Poziom]");
    EXPECT_TRUE(decimal_line(lines[3], held.level)) << lines[3];
    EXPECT_EQ(lines[4], "[Odliczanie]");
    EXPECT_TRUE(decimal_line(lines[5], held.countdown)) << lines[5];
    EXPECT_EQ(lines[6], "[Najlepszy]");
    EXPECT_EQ(lines[7], held.bestName);
    EXPECT_LE(lines[7].size(), 12u);
    EXPECT_EQ(lines[7].find('\r'), std::string::npos);
    EXPECT_EQ(lines[7].find('\xb0'), std::string::npos);
    EXPECT_TRUE(decimal_line(lines[8], held.bestScore)) << lines[8];
}

TEST(RandomKeys, NeverCrashTheGameOrBreakTheBoard) {
    std::mt19937 rng(20240607);
    sim::SimOptions options;
    options.trace = false;
    for (int game = 0; game < 1000; ++game) {
        const GameSetup setup = random_setup(rng);
        const std::string script = random_script(rng);
        options.clock = test::clock_text(12 * 360000 + static_cast<int>(rng() % 6000));
        SCOPED_TRACE("game " + std::to_string(game) + ", level " + std::to_string(setup.level) +
                     ", countdown " + std::to_string(setup.countdown) + ", clock " + options.clock +
                     ", script:\n" + script);
        GameDir dir;
        Settings held;
        const auto run = test::run_with(
            script,
            [&] {
                test::start_game_screen(setup);
                play_game();
                held = settings;
            },
            options);
        ASSERT_TRUE(run.status == 0 || run.status == 124) << "status " << run.status;
        if (run.status == 0) {
            EXPECT_EQ(held.countdown, setup.countdown);
        }
        if (dir.exists("pelzak.ini")) {
            if (run.status != 0) held = settings;  // ended after the file was written
            expect_nine_valid_lines(dir.read("pelzak.ini"), held);
        }
    }
}

}  // namespace
}  // namespace pelzak
