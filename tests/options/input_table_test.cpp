// Every row's answer to Left, Right, Enter and both buttons, the limits of level and countdown,
// values from a hand-edited file, and the edges of the pointer's bands.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "options/dialog_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::DialogRun;
using test::GameDir;
using test::options_of;
using test::run_dialog;

// One set of the three values that the dialog can change, used for both the start and the expected
// end of a case. The best name and score are left out because they are the same in every case and
// are checked separately.
struct Values {
    // Compared as exact text. In the table only "Tak" toggles to "Nie"; "Nie", "tak" and the empty
    // text all become "Tak".
    const char* sound;
    // An int here, but options_of casts it to std::int16_t, so a case must stay within -32768 to
    // 32767. The table uses both ends.
    int level;
    int countdown;
};

// One row of the table: the settings to start from, the input to give and what must be left. The
// braces in the table fill the fields by position, so a new or moved field means changing every
// row.
struct InputCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Values start;
    // Must bring the dialog to its end, by Esc or through the save row. After a click the script
    // waits 10 ms before Esc, because a key read in the same pass as the click would replace the
    // click's command. For example, "key Down Down Enter Esc" with countdown 10 moves the bar from
    // sound to level to countdown, wraps 10 to 1 and leaves.
    const char* script;
    // Lists all three values, not just the changed one, so a command that also touches another row
    // fails the case.
    Values expected;
    bool saved;  // left through the save row rather than Esc
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// InputCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) {
    *os << c.name;
}

// Keys are read one per pass, so a row chosen by Down takes the next key itself. The pointer
// points at x 200; the bands' middles are y 202, 222, 242 and 262.
const InputCase input_cases[] = {
    // sound row: every input toggles
    {"SoundLeftKey", {"Nie", 5, 3}, "key Left Esc\n", {"Tak", 5, 3}, false},
    {"SoundRightKey", {"Tak", 5, 3}, "key Right Esc\n", {"Nie", 5, 3}, false},
    {"SoundEnter", {"Nie", 5, 3}, "key Enter Esc\n", {"Tak", 5, 3}, false},
    {"SoundTwoEnters", {"Nie", 5, 3}, "key Enter Enter Esc\n", {"Nie", 5, 3}, false},
    {"SoundLeftButton", {"Tak", 5, 3}, "click 200 202\nwait 10\nkey Esc\n", {"Nie", 5, 3}, false},
    {"SoundRightButton",
     {"Nie", 5, 3},
     "click 200 202 right\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
    // level row
    {"LevelLeftKey", {"Tak", 5, 3}, "key Down Left Esc\n", {"Tak", 4, 3}, false},
    {"LevelRightKey", {"Tak", 5, 3}, "key Down Right Esc\n", {"Tak", 6, 3}, false},
    {"LevelEnter", {"Tak", 5, 3}, "key Down Enter Esc\n", {"Tak", 6, 3}, false},
    {"LevelLeftButton", {"Tak", 5, 3}, "click 200 222\nwait 10\nkey Esc\n", {"Tak", 4, 3}, false},
    {"LevelRightButton",
     {"Tak", 5, 3},
     "click 200 222 right\nwait 10\nkey Esc\n",
     {"Tak", 6, 3},
     false},
    {"LevelAt1LeftKey", {"Tak", 1, 3}, "key Down Left Esc\n", {"Tak", 1, 3}, false},
    {"LevelAt1LeftButton",
     {"Tak", 1, 3},
     "click 200 222\nwait 10\nkey Esc\n",
     {"Tak", 1, 3},
     false},
    {"LevelAt1RightKey", {"Tak", 1, 3}, "key Down Right Esc\n", {"Tak", 2, 3}, false},
    {"LevelAt1Enter", {"Tak", 1, 3}, "key Down Enter Esc\n", {"Tak", 2, 3}, false},
    {"LevelAt10LeftKey", {"Tak", 10, 3}, "key Down Left Esc\n", {"Tak", 9, 3}, false},
    {"LevelAt10RightKey", {"Tak", 10, 3}, "key Down Right Esc\n", {"Tak", 10, 3}, false},
    {"LevelAt10RightButton",
     {"Tak", 10, 3},
     "click 200 222 right\nwait 10\nkey Esc\n",
     {"Tak", 10, 3},
     false},
    {"LevelAt10Enter", {"Tak", 10, 3}, "key Down Enter Esc\n", {"Tak", 1, 3}, false},
    {"LevelAt9TwoEnters", {"Tak", 9, 3}, "key Down Enter Enter Esc\n", {"Tak", 1, 3}, false},
    // countdown row
    {"CountdownLeftKey", {"Tak", 5, 3}, "key Down Down Left Esc\n", {"Tak", 5, 2}, false},
    {"CountdownRightKey", {"Tak", 5, 3}, "key Down Down Right Esc\n", {"Tak", 5, 4}, false},
    {"CountdownEnter", {"Tak", 5, 3}, "key Down Down Enter Esc\n", {"Tak", 5, 4}, false},
    {"CountdownLeftButton",
     {"Tak", 5, 3},
     "click 200 242\nwait 10\nkey Esc\n",
     {"Tak", 5, 2},
     false},
    {"CountdownRightButton",
     {"Tak", 5, 3},
     "click 200 242 right\nwait 10\nkey Esc\n",
     {"Tak", 5, 4},
     false},
    {"CountdownAt1LeftKey", {"Tak", 5, 1}, "key Down Down Left Esc\n", {"Tak", 5, 1}, false},
    {"CountdownAt1LeftButton",
     {"Tak", 5, 1},
     "click 200 242\nwait 10\nkey Esc\n",
     {"Tak", 5, 1},
     false},
    {"CountdownAt1Enter", {"Tak", 5, 1}, "key Down Down Enter Esc\n", {"Tak", 5, 2}, false},
    {"CountdownAt10RightKey", {"Tak", 5, 10}, "key Down Down Right Esc\n", {"Tak", 5, 10}, false},
    {"CountdownAt10RightButton",
     {"Tak", 5, 10},
     "click 200 242 right\nwait 10\nkey Esc\n",
     {"Tak", 5, 10},
     false},
    {"CountdownAt10LeftKey", {"Tak", 5, 10}, "key Down Down Left Esc\n", {"Tak", 5, 9}, false},
    {"CountdownAt10Enter", {"Tak", 5, 10}, "key Down Down Enter Esc\n", {"Tak", 5, 1}, false},
    {"CountdownAt9TwoEnters",
     {"Tak", 5, 9},
     "key Down Down Enter Enter Esc\n",
     {"Tak", 5, 1},
     false},
    // save row: Enter and the left button close, the rest does nothing
    {"SaveLeftKey", {"Tak", 5, 3}, "key Down Down Down Left Esc\n", {"Tak", 5, 3}, false},
    {"SaveRightKey", {"Tak", 5, 3}, "key Down Down Down Right Esc\n", {"Tak", 5, 3}, false},
    {"SaveEnter", {"Tak", 5, 3}, "key Down Down Down Enter\n", {"Tak", 5, 3}, true},
    {"SaveLeftButton", {"Tak", 5, 3}, "click 200 262\n", {"Tak", 5, 3}, true},
    {"SaveRightButton",
     {"Tak", 5, 3},
     "click 200 262 right\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
    // values from a hand-edited file
    {"LevelBelowRangeDown", {"Tak", 0, 3}, "key Down Left Esc\n", {"Tak", 0, 3}, false},
    {"LevelBelowRangeUp", {"Tak", -5, 3}, "key Down Right Esc\n", {"Tak", -4, 3}, false},
    {"LevelBelowRangeNext", {"Tak", -32768, 3}, "key Down Enter Esc\n", {"Tak", -32767, 3}, false},
    {"LevelAboveRangeDown", {"Tak", 99, 3}, "key Down Left Esc\n", {"Tak", 98, 3}, false},
    {"LevelAboveRangeUp", {"Tak", 99, 3}, "key Down Right Esc\n", {"Tak", 99, 3}, false},
    {"LevelAboveRangeNext", {"Tak", 32767, 3}, "key Down Enter Esc\n", {"Tak", 1, 3}, false},
    {"CountdownBelowRangeDown",
     {"Tak", 5, -32768},
     "key Down Down Left Esc\n",
     {"Tak", 5, -32768},
     false},
    {"CountdownAboveRangeUp", {"Tak", 5, 11}, "key Down Down Right Esc\n", {"Tak", 5, 11}, false},
    {"CountdownAboveRangeNext", {"Tak", 5, 11}, "key Down Down Enter Esc\n", {"Tak", 5, 1}, false},
    {"SoundOtherTextToggles", {"tak", 5, 3}, "key Enter Esc\n", {"Tak", 5, 3}, false},
    {"SoundEmptyTextToggles", {"", 5, 3}, "key Enter Esc\n", {"Tak", 5, 3}, false},
    // the pointer counts strictly inside x 180 to 340 and strictly inside a band
    {"PointerOnLeftEdge", {"Tak", 5, 3}, "click 180 222\nwait 10\nkey Esc\n", {"Tak", 5, 3}, false},
    {"PointerInsideLeftEdge",
     {"Tak", 5, 3},
     "click 181 222\nwait 10\nkey Esc\n",
     {"Tak", 4, 3},
     false},
    {"PointerInsideRightEdge",
     {"Tak", 5, 3},
     "click 339 222\nwait 10\nkey Esc\n",
     {"Tak", 4, 3},
     false},
    {"PointerOnRightEdge",
     {"Tak", 5, 3},
     "click 340 222\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
    {"PointerOnBandTop", {"Tak", 5, 3}, "click 200 215\nwait 10\nkey Esc\n", {"Tak", 5, 3}, false},
    {"PointerBandFirstRow",
     {"Tak", 5, 3},
     "click 200 216\nwait 10\nkey Esc\n",
     {"Tak", 4, 3},
     false},
    {"PointerBandLastRow",
     {"Tak", 5, 3},
     "click 200 229\nwait 10\nkey Esc\n",
     {"Tak", 4, 3},
     false},
    {"PointerOnBandBottom",
     {"Tak", 5, 3},
     "click 200 230\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
    {"PointerBetweenBands",
     {"Tak", 5, 3},
     "click 200 233\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
    {"PointerBelowSaveBand",
     {"Tak", 5, 3},
     "click 200 270\nwait 10\nkey Esc\n",
     {"Tak", 5, 3},
     false},
};

class OptionsInput : public ::testing::TestWithParam<InputCase> {};

// Runs once for each row of the table and checks the result twice: in the settings after the
// dialog and in the text last drawn for each value.
TEST_P(OptionsInput, ChangesTheValueAsTheRowSaysAndShowsIt) {
    // Created before the dialog runs and kept until the test ends, so it is in place for the whole
    // run, though nothing is read from it here.
    GameDir dir;
    const InputCase& c = GetParam();
    const DialogRun run =
        run_dialog(c.script, options_of(c.start.sound, c.start.level, c.start.countdown));
    // Stops the case here on failure: run.after is filled only once the dialog has returned, so
    // after a run that ended early the checks below would compare default settings.
    ASSERT_EQ(run.sim.status, 0) << run.sim.text;
    EXPECT_EQ(run.after.soundText, c.expected.sound);
    EXPECT_EQ(run.after.level, c.expected.level);
    EXPECT_EQ(run.after.countdown, c.expected.countdown);
    // options_of sets this name and the score 120 for every case; the dialog has to hand both back
    // untouched.
    EXPECT_EQ(run.after.bestName, "Ala");
    EXPECT_EQ(run.after.bestScore, 120);
    // Tells the two ways out apart by the pointer: the save row hides it to clear the play area
    // and leaves it hidden, while Esc draws nothing and leaves it shown.
    EXPECT_EQ(!run.pointerShownAfter, c.saved);

    // The field that each value was last drawn in shows the value that it holds now.
    const std::string shown[] = {c.expected.sound, std::to_string(c.expected.level),
                                 std::to_string(c.expected.countdown)};
    // In the same order as shown, since one index picks from both. The save row has no value field
    // and so no entry.
    const char* places[] = {"outtextxy 305 200", "outtextxy 305 220", "outtextxy 305 240"};
    for (int row = 0; row < 3; ++row) {
        // Starts empty for each row, so a field that was never drawn fails instead of passing on
        // the previous row's text.
        std::string last;
        // Later matches overwrite earlier ones. The opening draws every field once, so a case that
        // changes nothing still finds a call; for LevelAt10Enter the opening's "10" is replaced by
        // the redrawn "1".
        for (const std::string& call : run.calls)
            if (call.rfind(places[row], 0) == 0) last = call;
        EXPECT_EQ(last, test::call_with_text(places[row], shown[row])) << "row " << row;
    }
}

// Makes one test from each element of input_cases, so a new row there needs no other change.
INSTANTIATE_TEST_SUITE_P(Table, OptionsInput, ::testing::ValuesIn(input_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
