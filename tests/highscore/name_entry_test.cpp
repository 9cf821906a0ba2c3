// The best-score name entry: the box over the board, the twelve slots, the keys it ignores, the
// new best result and the settings file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "highscore/name_entry.h"
#include "pc/graphics.h"
#include "settings/settings.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

struct Entered {
    sim::SimRun run;
    std::string name;
    std::int16_t best_score = 0;
};

// The main screen with the old best "Zbigniew" 77, a finished game's board and a score of 120
// in the score box, then the name entry with this script.
Entered enter(const std::string& script) {
    Entered e;
    e.run = run_with(script, [&e] {
        settings = Settings{};
        settings.soundText = "Tak";
        settings.level = 4;
        settings.countdown = 3;
        settings.bestName = "Zbigniew";
        settings.bestScore = 77;
        graphics_switch("start");
        draw_main_screen();
        for (std::uint8_t c = 1; c <= 21; ++c)
            draw_cell({c, 10}, 14);  // a row of the board under the entry box
        setcolor(7);
        outtextxy(500, 44, "120");
        settings.score = 120;
        enter_best_name();
        e.name = settings.bestName;
        e.best_score = settings.bestScore;
    });
    return e;
}

// The drawing calls of the name entry, without times: from the setcolor before its first erasing
// line on, keys and the end left out.
std::vector<std::string> entry_calls(const sim::SimRun& run) {
    std::vector<std::string> calls;
    for (const auto& line : run.trace) {
        const std::string call = line.substr(line.find(' ') + 1);
        if (call == "line 500 330 638 330") calls = {"setcolor 0"};
        if (calls.empty() || call.starts_with("read_key") || call.starts_with("exit")) continue;
        calls.push_back(call);
    }
    return calls;
}

std::vector<std::string> erase_calls(int left, int top, int right, int bottom) {
    std::vector<std::string> calls{"setcolor 0"};
    for (int y = top; y <= bottom; ++y)
        calls.push_back("line " + std::to_string(left) + " " + std::to_string(y) + " " +
                        std::to_string(right) + " " + std::to_string(y));
    return calls;
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

bool all_colour(const sim::SimRun& run, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (run.pixel(x, y) != colour) return false;
    return true;
}

TEST(NameEntry, EnterAtOnceStoresAnEmptyNameWithTheNewScore) {
    GameDir dir;
    const Entered e = enter("key Enter\n");
    ASSERT_EQ(e.run.status, 0);
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.best_score, 120);

    // The steps in their order, Enter drawing nothing.
    std::vector<std::string> expected = erase_calls(500, 330, 638, 367);
    append(expected, erase_calls(129, 199, 351, 226));
    append(expected, {"setcolor 14", "rectangle 130 200 350 225",
                      "outtextxy 140 210 \"Wpisz imie :\"", "setcolor 15", "line 245 218 250 218",
                      "setcolor 7", "outtextxy 500 330 \"\"", "outtextxy 500 350 \"z wyn. 120\""});
    append(expected, erase_calls(500, 44, 638, 59));
    append(expected, erase_calls(2, 2, 478, 478));
    EXPECT_EQ(entry_calls(e.run), expected);

    // The screen: the play area and the score box black, the old name gone, the new score shown.
    EXPECT_TRUE(all_colour(e.run, 2, 2, 478, 478, 0));
    EXPECT_TRUE(all_colour(e.run, 500, 44, 638, 59, 0));
    EXPECT_TRUE(all_colour(e.run, 500, 330, 638, 337, 0));
    EXPECT_FALSE(all_colour(e.run, 500, 350, 638, 357, 0));
    EXPECT_EQ(e.run.pixel(479, 320), 14);  // the best result box's frame stays
    EXPECT_EQ(e.run.pixel(639, 370), 14);
}

TEST(NameEntry, DrawsTheBoxOverTheBoardWithTheCursorAfterTheTypedCharacters) {
    GameDir dir;
    const Entered e = enter("type Ala\n");  // the run ends while the entry waits for more
    ASSERT_TRUE(e.run.script_ended);
    // The box's place and one pixel around it erased over the board row, then the frame.
    EXPECT_TRUE(all_colour(e.run, 129, 199, 351, 199, 0));
    EXPECT_TRUE(all_colour(e.run, 129, 226, 351, 226, 0));
    EXPECT_TRUE(all_colour(e.run, 131, 201, 139, 224, 0));
    EXPECT_TRUE(all_colour(e.run, 130, 200, 350, 200, 14));
    EXPECT_TRUE(all_colour(e.run, 350, 200, 350, 225, 14));
    EXPECT_TRUE(all_colour(e.run, 120, 208, 128, 228, 14));  // the board's row beside the box
    // The cursor: white under the next cell, gone from the earlier ones.
    EXPECT_TRUE(all_colour(e.run, 269, 218, 274, 218, 15));
    EXPECT_TRUE(all_colour(e.run, 245, 218, 268, 218, 0));
    EXPECT_FALSE(all_colour(e.run, 245, 210, 268, 217, 0));  // "Ala" in white
    EXPECT_TRUE(all_colour(e.run, 269, 210, 349, 217, 0));
    // The old best result is gone while the entry runs.
    EXPECT_TRUE(all_colour(e.run, 500, 330, 638, 367, 0));
}

struct NameCase {
    const char* name;
    const char* keys;  // script lines before Enter
    std::string stored;
    int cursor_x;  // where the cursor stands before Enter
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class NameKeys : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameKeys, TakeTwelveCharactersAtMostAndIgnoreTheOthers) {
    GameDir dir;
    const NameCase c = GetParam();
    const Entered named = enter(std::string(c.keys) + "wait 10\nkey Enter\n");
    ASSERT_EQ(named.run.status, 0);
    EXPECT_EQ(named.name, c.stored);
    const Entered waiting = enter(c.keys);
    ASSERT_TRUE(waiting.run.script_ended);
    EXPECT_TRUE(all_colour(waiting.run, c.cursor_x, 218, c.cursor_x + 5, 218, 15));
    EXPECT_TRUE(all_colour(waiting.run, 245, 218, c.cursor_x - 1, 218, 0));
    EXPECT_TRUE(all_colour(waiting.run, c.cursor_x + 6, 218, 349, 218, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NameKeys,
    ::testing::Values(
        NameCase{"three", "type Ala\n", "Ala", 269},
        NameCase{"thirteen", "type abcdefghijklm\n", "abcdefghijkl", 341},
        NameCase{"backspace_then_two_more", "type abc\nkey Backspace\ntype de\n", "abde", 277},
        NameCase{"backspace_with_nothing_typed", "key Backspace Backspace\ntype x\n", "x", 253},
        NameCase{"backspace_after_twelve", "type abcdefghijkl\nkey Backspace\ntype yz\n",
                 "abcdefghijky", 341},
        NameCase{"extended_keys", "type ab\nkey Up F1 Del Home F12 Alt+X\n", "ab", 261},
        NameCase{"control_codes", "key Esc Tab Ctrl+A\n", "\x1b\t\x01", 269},
        NameCase{"code_26_never", "type a\nkey Ctrl+Z\ncode 26\ntype b\n", "ab", 261},
        NameCase{"typed_176_left_out", "code 176\ntype a\n", "a", 261},
        NameCase{"high_codes", "code 200\ncode 255\ncode 1\n", "\xC8\xFF\x01", 269},
        NameCase{"polish_letters", "type \xC5\x82\xC3\xB3\n", "\x88\xA2", 261}),
    [](const auto& info) { return std::string(info.param.name); });

// Cursor keys, function keys and Delete leave the screen as it was.
TEST(NameEntry, ExtendedKeysChangeNothingOnTheScreen) {
    GameDir dir;
    const Entered plain = enter("type ab\n");
    const Entered extended = enter("type ab\nkey Up Down Left Right F1 F10 Del Ins PgUp\n");
    ASSERT_TRUE(plain.run.script_ended);
    ASSERT_TRUE(extended.run.script_ended);
    EXPECT_TRUE(plain.run.screen.pixels == extended.run.screen.pixels);
}

TEST(NameEntry, CharactersAndBackspaceDrawAtTheCursor) {
    GameDir dir;
    const Entered e = enter("type abc\nkey Backspace\n");
    ASSERT_TRUE(e.run.script_ended);
    const std::vector<std::string> typing = entry_calls(e.run);
    // From the first character on.
    const auto first = std::find(typing.begin(), typing.end(), "outtextxy 245 210 \"a\"");
    ASSERT_NE(first, typing.end());
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        const int x = 245 + 8 * i;
        const std::string ch(1, static_cast<char>('a' + i));
        append(
            expected,
            {"outtextxy " + std::to_string(x) + " 210 \"" + ch + "\"", "setcolor 0",
             "line " + std::to_string(x) + " 218 " + std::to_string(x + 5) + " 218", "setcolor 15",
             "line " + std::to_string(x + 8) + " 218 " + std::to_string(x + 13) + " 218"});
        if (i < 2) expected.push_back("setcolor 15");
    }
    // Backspace: the cursor back one cell, then the character's cell erased, 9 pixels wide.
    append(expected, {"setcolor 0", "line 269 218 274 218", "setcolor 15", "line 261 218 266 218"});
    append(expected, erase_calls(261, 210, 269, 217));
    EXPECT_EQ(std::vector<std::string>(first, typing.end()), expected);
    EXPECT_TRUE(all_colour(e.run, 261, 210, 269, 217, 0));
}

TEST(NameEntry, WritesTheWholeSettingsFile) {
    GameDir dir;
    const Entered e = enter("type Ola\nkey Enter\n");
    ASSERT_EQ(e.run.status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), test::settings_bytes("Tak", 4, 3, "Ola", 120));
}

TEST(NameEntry, WritesAnEmptyName) {
    GameDir dir;
    const Entered e = enter("key Enter\n");
    ASSERT_EQ(e.run.status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), test::settings_bytes("Tak", 4, 3, "", 120));
}

// A close while the name is typed keeps the score with the name as typed so far, as Enter would;
// the program then ends with status 0. Ctrl-Break still ends it at once, writing nothing.
TEST(NameEntry, ACloseKeepsTheScoreWithTheNameTypedSoFar) {
    struct CloseCase {
        const char* script;
        int status;
        const char* name;  // nullptr: the file stays as it was
    };
    const CloseCase cases[] = {
        {"close\n", 0, ""},
        {"type Ol\nwait 10\nclose\n", 0, "Ol"},
        {"type Ola\nkey Backspace Up F1\nwait 10\nclose\n", 0, "Ol"},
        {"type Zenobiusz Kowalski\nwait 10\nclose\n", 0, "Zenobiusz Ko"},
        {"type Ola\nkey Enter\nwait 10\nclose\n", 0, "Ola"},  // after the entry: as entered
        {"type Ola\nkey Ctrl+Break\nwait 10\nclose\n", 255, nullptr},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.script);
        GameDir dir;
        dir.write("pelzak.ini", "old");
        const Entered e = enter(c.script);
        EXPECT_EQ(e.run.status, c.status);
        EXPECT_FALSE(e.run.script_ended);
        EXPECT_EQ(dir.read("pelzak.ini"),
                  c.name ? test::settings_bytes("Tak", 4, 3, c.name, 120) : "old");
    }
}

// The save that a close asks for fails as any other: the run-time error, the file unchanged.
TEST(NameEntry, ACloseWhoseSaveFailsEndsWithTheWriteError) {
    GameDir dir;
    dir.write("pelzak.ini", "old");
    std::filesystem::permissions("pelzak.ini", std::filesystem::perms(0444));
    const Entered e = enter("type Ola\nwait 10\nclose\n");
    EXPECT_EQ(e.run.status, 5);
    EXPECT_EQ(e.run.text, "Runtime error 005 at 0158:01B4.\r\n");
    EXPECT_EQ(dir.read("pelzak.ini"), "old");
}

}  // namespace
}  // namespace pelzak
