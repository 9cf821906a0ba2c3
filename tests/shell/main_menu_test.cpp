#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/expected_screen.h"
#include "shell/menu_reading.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak {
namespace {

using test::ExpectedScreen;
using test::GameDir;
using test::MenuReading;

struct MenuRun {
    sim::SimRun run;
    MenuReading menu;
};

// A best score out of reach keeps a finished game from asking for a name, and the later Esc
// keys of a script then still reach the menu.
MenuRun run_menu(const std::string& script) {
    GameDir dir;
    dir.write_settings("Nie", 10, 1, "", 30000);
    MenuRun r;
    r.run = sim::run_sim(script);
    r.menu = test::read_menu(r.run);
    return r;
}

// The menu rows and the frames around them, as the run left them.
::testing::AssertionResult highlight_on(const sim::SimRun& run, int row) {
    ExpectedScreen expected = test::main_screen_picture("", "");
    test::add_highlight(expected, row);
    return test::screen_matches(run, expected, 505, 130, 615, 235);
}

// Runs of "help" events become one "help...": how many passes a held button lasts is the clock's
// business.
std::vector<std::string> collapsed(const std::vector<std::string>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        if (e == "help" && !out.empty() && out.back() == "help...") continue;
        out.push_back(e == "help" ? "help..." : e);
    }
    return out;
}

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i)
        s += line + "\n";
    return s;
}

const std::string down = "key 0 80";
const std::string up = "key 0 72";

struct KeyCase {
    const char* name;
    std::string script;
    std::vector<std::string> events;
    int final_row;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

// Keys queued at once are read one per pass; a move shows in the pass after the key.
TEST_P(MenuKeys, MoveChooseAndEndAsRead) {
    const KeyCase& c = GetParam();
    const MenuRun r = run_menu(c.script);
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.menu.faults, std::vector<std::string>{});
    EXPECT_EQ(r.menu.events, c.events);
    EXPECT_TRUE(highlight_on(r.run, c.final_row));
}

// After a command the later Esc keys end the menu, or first the game or the dialog.
const std::string then_esc = "wait 10000\nkey Esc\nwait 10000\nkey Esc\nwait 10000\nkey Esc\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeys,
    ::testing::Values(
        KeyCase{"up_on_row_1_does_nothing", "key Up\nkey Esc", {up, "key 27", "closegraph"}, 135},
        KeyCase{"down_stops_at_row_5",
                repeated("key Down", 5) + "key Esc",
                {down, "move 135 155", down, "move 155 175", down, "move 175 195", down,
                 "move 195 215", down, "key 27", "closegraph"},
                215},
        KeyCase{"up_stops_at_row_1",
                "key Down\nkey Up\nkey Up\nkey Esc",
                {down, "move 135 155", up, "move 155 135", up, "key 27", "closegraph"},
                135},
        // An extended key's scan code is never taken for a character code.
        KeyCase{"other_keys_are_ignored",
                "code 0 27\ncode 0 13\nkey a\nkey Left\nkey F1\nkey Space\nkey Tab\nkey Esc",
                {"key 0 27", "key 0 13", "key 97", "key 0 75", "key 0 59", "key 32", "key 9",
                 "key 27", "closegraph"},
                135},
        KeyCase{
            "esc_ends_in_the_pass_that_reads_it", "key Esc\nkey Up", {"key 27", "closegraph"}, 135},
        // The quit pass still reads a key; nothing comes of it.
        KeyCase{"koniec_ends_one_pass_after_the_choice",
                repeated("key Down", 4) + "key Enter\nkey Up",
                {down, "move 135 155", down, "move 155 175", down, "move 175 195", down,
                 "move 195 215", "key 13", up, "closegraph"},
                215},
        KeyCase{"enter_on_row_1_runs_a_game",
                "key Enter\n" + then_esc,
                {"key 13", "command 135", "key 27", "closegraph"},
                135},
        KeyCase{"enter_on_row_2_opens_the_options",
                "key Down\nkey Enter\n" + then_esc,
                {down, "move 135 155", "key 13", "command 155", "key 27", "closegraph"},
                155},
        KeyCase{"enter_on_row_3_opens_the_options",
                repeated("key Down", 2) + "key Enter\n" + then_esc,
                {down, "move 135 155", down, "move 155 175", "key 13", "command 175", "key 27",
                 "closegraph"},
                175},
        KeyCase{"enter_on_row_4_shows_the_help",
                repeated("key Down", 3) + "key Enter\n" + then_esc,
                {down, "move 135 155", down, "move 155 175", down, "move 175 195", "key 13", "help",
                 "key 27", "closegraph"},
                195},
        // The key wins over the pointer in its pass; the next pass follows the pointer again.
        KeyCase{"pointer_in_a_band_takes_the_highlight_back",
                "key Down\nkey Down\nwait 10\nmouse 560 200\nkey Up\nwait 10\nkey Enter\n"
                "wait 10\nkey Esc",
                {down, "move 135 155", down, "move 155 175", up, "move 175 155", "move 155 195",
                 "key 13", "help", "key 27", "closegraph"},
                195}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
    const char* name;
    int downs;
    std::string shown;  // a text that only this command draws
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuCommands : public ::testing::TestWithParam<CommandCase> {};

// Row 1 starts a game, rows 2 and 3 both open the options dialog.
TEST_P(MenuCommands, EachRowRunsItsOwnScreen) {
    const CommandCase& c = GetParam();
    const MenuRun r = run_menu(repeated("key Down", c.downs) + "key Enter\n" + then_esc);
    EXPECT_EQ(r.run.status, 0);
    const auto calls = test::calls_of(r.run);
    const std::string game = "outtextxy 100 225 \"Zaczynam odliczanie :\"";
    const std::string options = "outtextxy 225 177 \"* Opcje *\"";
    const auto has = [&calls](const std::string& call) {
        return test::index_of(calls, call) != calls.size();
    };
    EXPECT_EQ(has(game), c.shown == game);
    EXPECT_EQ(has(options), c.shown == options);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuCommands,
    ::testing::Values(CommandCase{"row_1", 0, "outtextxy 100 225 \"Zaczynam odliczanie :\""},
                      CommandCase{"row_2", 1, "outtextxy 225 177 \"* Opcje *\""},
                      CommandCase{"row_3", 2, "outtextxy 225 177 \"* Opcje *\""},
                      CommandCase{"row_4", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointerCase {
    const char* name;
    int x, y;
    bool left_held;
    std::vector<std::string> events;  // between reaching row 3 and the end
    int final_row;
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuPointer : public ::testing::TestWithParam<PointerCase> {};

// From row 3 the pointer goes to (x, y), with or without the left button held a moment.
TEST_P(MenuPointer, BandsDecideTheRow) {
    const PointerCase& c = GetParam();
    std::string script = "key Down\nkey Down\nwait 10\nmouse " + std::to_string(c.x) + " " +
                         std::to_string(c.y) + "\n";
    if (c.left_held) script += "press left\nwait 1\nrelease left\n";
    script += "wait 10\nkey Esc";
    const MenuRun r = run_menu(script);
    std::vector<std::string> expected{down, "move 135 155", down, "move 155 175"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    expected.push_back("closegraph");
    EXPECT_EQ(r.run.status, 0);
    EXPECT_EQ(r.menu.faults, std::vector<std::string>{});
    EXPECT_EQ(collapsed(r.menu.events), expected);
    EXPECT_TRUE(highlight_on(r.run, c.final_row));
}

const std::vector<std::string> no_row{"key 27"};
const std::vector<std::string> help_row{"move 175 195", "help...", "key 27"};

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPointer,
    ::testing::Values(
        PointerCase{"x_510_is_no_row", 510, 200, true, no_row, 175},
        PointerCase{"x_511_is_row_4", 511, 200, true, help_row, 195},
        PointerCase{"x_609_is_row_4", 609, 200, true, help_row, 195},
        PointerCase{"x_610_is_no_row", 610, 200, true, no_row, 175},
        PointerCase{"x_639_is_no_row", 639, 200, false, no_row, 175},
        PointerCase{"y_195_frame_line_is_no_row", 560, 195, true, no_row, 175},
        PointerCase{"y_196_is_row_4", 560, 196, true, help_row, 195},
        PointerCase{"y_209_is_row_4", 560, 209, true, help_row, 195},
        PointerCase{"y_210_frame_line_is_no_row", 560, 210, true, no_row, 175},
        PointerCase{"y_149_is_row_1", 560, 149, false, {"move 175 135", "key 27"}, 135},
        PointerCase{"y_150_is_no_row", 560, 150, false, no_row, 175},
        PointerCase{"y_152_is_no_row", 560, 152, false, no_row, 175},
        PointerCase{"y_155_is_no_row", 560, 155, false, no_row, 175},
        PointerCase{"y_156_is_row_2", 560, 156, false, {"move 175 155", "key 27"}, 155},
        // Moves the highlight to row 5 first, then ends without a key.
        PointerCase{"click_on_row_5_ends", 560, 229, true, {"move 175 215"}, 215},
        PointerCase{"y_230_is_no_row", 560, 230, true, no_row, 175}),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    std::string press, release;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuButtons : public ::testing::TestWithParam<ButtonCase> {};

// Only the left button alone chooses; any other button state over a row only moves to it.
TEST_P(MenuButtons, OtherButtonsOnlyMoveTheHighlight) {
    const ButtonCase& c = GetParam();
    const MenuRun r =
        run_menu("mouse 560 200\n" + c.press + "wait 1\n" + c.release + "wait 10\nkey Esc");
    EXPECT_EQ(r.menu.faults, std::vector<std::string>{});
    EXPECT_EQ(r.menu.events, (std::vector<std::string>{"move 135 195", "key 27", "closegraph"}));
    EXPECT_TRUE(highlight_on(r.run, 195));
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuButtons,
                         ::testing::Values(ButtonCase{"right", "press right\n", "release right\n"},
                                           ButtonCase{"left_and_right", "press left\npress right\n",
                                                      "release right\nrelease left\n"},
                                           ButtonCase{"left_and_middle",
                                                      "press middle\npress left\n",
                                                      "release left\nrelease middle\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu does not wait for the release: every pass with the button down shows the help again,
// and the passes follow one another with nothing else in between.
TEST(MenuHeldButton, ShowsTheHelpInEveryPassUntilReleased) {
    const MenuRun r = run_menu("mouse 560 200\npress left\nwait 1\nrelease left\nwait 10\nkey Esc");
    EXPECT_EQ(r.menu.faults, std::vector<std::string>{});
    ASSERT_EQ(collapsed(r.menu.events),
              (std::vector<std::string>{"move 135 195", "help...", "key 27", "closegraph"}));
    EXPECT_GT(r.menu.count("help"), 100);
    std::vector<double> help_times;
    for (std::size_t i = 0; i < r.menu.events.size(); ++i)
        if (r.menu.events[i] == "help") help_times.push_back(r.menu.times_ms[i]);
    EXPECT_LT(help_times.front(), 0.05);
    EXPECT_GE(help_times.back(), 0.95);  // the release comes at 1 ms
    EXPECT_LE(help_times.back(), 1.05);
    for (std::size_t i = 1; i < help_times.size(); ++i)
        ASSERT_LE(help_times[i] - help_times[i - 1], 0.01) << "a pass without the help at " << i;
}

// An idle menu draws nothing: the highlight is drawn only when it moves.
TEST(MenuIdle, DrawsNothingWhileWaiting) {
    const MenuRun r = run_menu("mouse 560 140\nwait 500\nmouse 561 141\nwait 500\nkey Esc");
    EXPECT_EQ(r.menu.faults, std::vector<std::string>{});
    EXPECT_EQ(r.menu.events, (std::vector<std::string>{"key 27", "closegraph"}));
    EXPECT_GE(r.run.end_us, 1'000'000);
}

}  // namespace
}  // namespace pelzak
