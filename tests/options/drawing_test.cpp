// What the dialog draws after its opening: only the bar when it moves and one value field after
// a value command, each with the pointer hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/dialog_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::call_with_text;
using test::DialogRun;
using test::GameDir;
using test::options_of;
using test::run_dialog;

// The calls after the opening, which ends with the first mouse_show.
std::vector<std::string> after_opening(const DialogRun& run) {
    std::vector<std::string> rest;
    bool opened = false;
    for (const std::string& call : run.calls) {
        if (opened) rest.push_back(call);
        if (call == "mouse_show") opened = true;
    }
    return rest;
}

std::vector<std::string> bar_move(int from, int to) {
    auto bar = [](int y) {
        return "rectangle 180 " + std::to_string(y) + " 340 " + std::to_string(y + 15);
    };
    return {"mouse_hide", "setcolor 0", bar(from), "setcolor 4", bar(to), "mouse_show"};
}

std::vector<std::string> value_redraw(int y, std::string_view text) {
    std::vector<std::string> calls{"mouse_hide", "setcolor 0"};
    for (int row = y; row < y + 7; ++row)
        calls.push_back("line 305 " + std::to_string(row) + " 328 " + std::to_string(row));
    calls.push_back("setcolor 14");
    calls.push_back(call_with_text("outtextxy 305 " + std::to_string(y), text));
    calls.push_back("mouse_show");
    return calls;
}

// The dialog's calls reduced to the pointer's state changes, key reads and runs of drawing.
std::vector<std::string> shape_of(const DialogRun& run) {
    std::vector<std::string> shape;
    for (const std::string& call : run.calls) {
        std::string token = call;
        if (test::is_drawing(call)) token = "draw";
        if (call.rfind("read_key", 0) == 0) token = "read";
        if ((token == "draw" || token == "read") && !shape.empty() && shape.back() == token)
            continue;
        shape.push_back(token);
    }
    return shape;
}

// Bar moves and value changes by key and by button, then the save row by button: every
// drawing stands between a mouse_hide and the next mouse_show, and nothing else hides it.
TEST(OptionsDrawing, ThePointerIsHiddenAroundEveryDrawing) {
    GameDir dir;
    const DialogRun run = run_dialog(
        "key Down Right\nwait 10\nclick 200 202\nwait 10\nmouse 200 262\nwait 10\npress left\n",
        options_of("Nie", 5, 3));
    const std::vector<std::string> expected{
        "draw", "show",                  // the opening, drawn while the menu keeps it hidden
        "read", "hide", "draw", "show",  // Down; the bar moves
        "read", "hide", "draw", "show",  // Right; the level is redrawn
        "hide", "draw", "show",          // the pointer on the sound row moves the bar...
        "hide", "draw", "show",          // ...and its release toggles the sound
        "hide", "draw", "show",          // the pointer on the save row moves the bar
        "hide", "draw",                  // the press clears the play area; the pointer stays hidden
    };
    std::vector<std::string> shape = shape_of(run);
    for (std::string& token : shape) {
        if (token == "mouse_hide") token = "hide";
        if (token == "mouse_show") token = "show";
    }
    EXPECT_EQ(shape, expected);
    EXPECT_EQ(run.after.level, 6);
    EXPECT_EQ(run.after.soundText, "Tak");
}

struct RedrawCase {
    const char* name;
    int downs;  // Down keys before the command key
    const char* key;
    std::vector<std::string> keyReads;
    int valueY;
    const char* text;
};

void PrintTo(const RedrawCase& c, std::ostream* os) {
    *os << c.name;
}

const RedrawCase redraw_cases[] = {
    {"Sound", 0, "Enter", {"read_key 13"}, 200, "Tak"},
    {"Level", 1, "Left", {"read_key 0", "read_key 75"}, 220, "4"},
    {"Countdown", 2, "Right", {"read_key 0", "read_key 77"}, 240, "4"},
};

class OptionsRedraw : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(OptionsRedraw, AValueCommandRedrawsOnlyItsOwnFieldOverItsTopSevenRows) {
    GameDir dir;
    const RedrawCase& c = GetParam();
    std::string script = "key";
    for (int i = 0; i < c.downs; ++i)
        script += " Down";
    script += std::string(" ") + c.key + " Esc\n";
    const DialogRun run = run_dialog(script, options_of("Nie", 5, 3));

    // A key is read in one pass and acted on in the next, before that pass reads its own key.
    std::vector<std::string> expected;
    for (int i = 0; i < c.downs; ++i) {
        test::append(expected, {"read_key 0", "read_key 80"});
        test::append(expected, bar_move(195 + 20 * i, 215 + 20 * i));
    }
    test::append(expected, c.keyReads);
    test::append(expected, value_redraw(c.valueY, c.text));
    expected.push_back("read_key 27");
    EXPECT_EQ(after_opening(run), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionsRedraw, ::testing::ValuesIn(redraw_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsDrawing, TheBarStopsAtTheSoundAndSaveRowsAndNeverWraps) {
    GameDir dir;
    const DialogRun run =
        run_dialog("key Up Down Down Down Down Down Up Up Up Up Up Esc\n", options_of("Tak", 5, 3));
    std::vector<std::string> expected;
    for (int y = 195; y < 255; y += 20)
        test::append(expected, bar_move(y, y + 20));
    for (int y = 255; y > 195; y -= 20)
        test::append(expected, bar_move(y, y - 20));
    std::vector<std::string> drawn;
    for (const std::string& call : after_opening(run))
        if (call.rfind("read_key", 0) != 0) drawn.push_back(call);
    EXPECT_EQ(drawn, expected);
}

struct TailCase {
    const char* name;
    Settings longValue;   // a text wider than the field's three cells
    Settings shortValue;  // what the command turns it into
    const char* toRow;    // keys that bring the bar to the row
    const char* command;
    int y;
    int length;  // characters of the long text
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.name;
}

const TailCase tail_cases[] = {
    {"Level", options_of("Tak", 12345, 3), options_of("Tak", 1, 3), "Down ", "Enter ", 220, 5},
    {"Sound", options_of("Wlaczony", 5, 3), options_of("Tak", 5, 3), "", "Enter ", 200, 8},
};

class OptionsLongValue : public ::testing::TestWithParam<TailCase> {};

// The text runs over the ">" and on; a command clears only x 305 to 328, so the new value
// stands in the cells as it would alone and the old text's tail stays to their right.
TEST_P(OptionsLongValue, IsClearedOnlyOverTheThreeCells) {
    GameDir dir;
    const TailCase& c = GetParam();
    const std::string to_row = std::string("key ") + c.toRow;
    const DialogRun before = run_dialog(to_row + "Esc\n", c.longValue);
    const DialogRun changed = run_dialog(to_row + c.command + "Esc\n", c.longValue);
    const DialogRun alone = run_dialog(to_row + "Esc\n", c.shortValue);
    EXPECT_EQ(changed.after.soundText, c.shortValue.soundText);
    EXPECT_EQ(changed.after.level, c.shortValue.level);

    int tail_pixels = 0;
    for (int y = c.y; y < c.y + 8; ++y) {
        for (int x = 305; x < 305 + 8 * c.length; ++x) {
            if (x <= 328 && y < c.y + 7) {
                EXPECT_EQ(changed.sim.pixel(x, y), alone.sim.pixel(x, y)) << x << "," << y;
            } else {
                EXPECT_EQ(changed.sim.pixel(x, y), before.sim.pixel(x, y)) << x << "," << y;
                if (x > 336 && changed.sim.pixel(x, y) == 14) ++tail_pixels;
            }
        }
    }
    EXPECT_GT(tail_pixels, 0);  // past the ">", the old text is still there
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionsLongValue, ::testing::ValuesIn(tail_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
