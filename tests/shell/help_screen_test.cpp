/*
 * Checks the help screen in two ways. Some tests run the program from a settings file with
 * scripted keys, so the help is reached through the menu; others set up the mouse and graphics
 * themselves and call show_help directly. The resulting pixels are compared with a picture painted
 * independently or with those of another run, and the last test compares the calls in the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/platform.h"
#include "settings/settings.h"
#include "shell/expected_screen.h"
#include "shell/help_screen.h"
#include "shell/main_screen.h"
#include "shell/menu_reading.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"
#include "support/sim_run.h"
#include "support/trace_reading.h"

namespace pelzak {
namespace {

using test::GameDir;

// The empty name and score 0 must agree with the settings each test starts from. The menu
// highlight is left out, since a direct call to show_help has none.
test::ExpectedScreen main_screen_with_help() {
    test::ExpectedScreen s = test::main_screen_picture("", "z wyn. 0");
    test::add_help(s);
    return s;
}

// "4. Pomoc" puts the help text in the play area; the side panel keeps everything, and the
// menu takes the next key at once.
TEST(HelpScreen, ChosenFromTheMenuShowsTheTextInItsColoursAndPlaces) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    const sim::SimRun run = sim::run_sim("key Down\nkey Down\nkey Down\nkey Enter\nkey Esc");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(test::read_menu(run).count("help"), 1);
    test::ExpectedScreen expected = main_screen_with_help();
    // Three Downs move the frame from 135 by 20 each, through 155 and 175 to 195.
    test::add_highlight(expected, 195);
    EXPECT_TRUE(test::screen_matches(run, expected));
}

TEST(HelpScreen, ChosenTwiceGivesTheSamePicture) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    const sim::SimRun once = sim::run_sim("key Down\nkey Down\nkey Down\nkey Enter\nkey Esc");
    const sim::SimRun twice =
        sim::run_sim("key Down\nkey Down\nkey Down\nkey Enter\nkey Enter\nkey Esc");
    ASSERT_EQ(twice.status, 0);
    // Two help events prove that the second Enter reached the menu, without which equal pictures
    // would mean nothing.
    EXPECT_EQ(test::read_menu(twice).count("help"), 2);
    EXPECT_TRUE(once.screen.pixels == twice.screen.pixels);
}

// Whatever the play area held is gone; the frame, divider and side panel stay.
TEST(HelpScreen, ReplacesWhateverThePlayAreaHeld) {
    GameDir dir;
    const sim::SimRun run = test::run_with("", [] {
        settings = Settings{};
        mouse_start_up();
        graphics_switch("start");
        draw_main_screen();
        setcolor(12);
        // Every line stays within 2 to 478 both ways, the area the help blanks, so the frame at 1
        // and the divider at 479 are not touched.
        for (int i = 2; i <= 478; i += 3) {
            line(2, i, 478, 480 - i);
            line(i, 2, i, 478);
        }
        // Solid blocks lie under the headline; as glyphs paint only their set pixels, any remains
        // would show between its strokes.
        outtextxy(120, 100, std::string(20, '\xDB'));
        mouse_show();
        show_help();
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(test::screen_matches(run, main_screen_with_help()));
}

class HelpScreenPointer : public ::testing::TestWithParam<bool> {};

// Returns at once with size 1 text, drawing colour 0 and the pointer as it found it, having
// made exactly the help's calls.
TEST_P(HelpScreenPointer, LeavesTextSizeColourAndPointerAsTheOtherScreensExpect) {
    const bool shown = GetParam();
    GameDir dir;
    int counter_before = 99, counter_after = 99, colour = -1, size = -1;
    const sim::SimRun run = test::run_with("", [&] {
        mouse_start_up();
        graphics_switch("start");
        if (shown) mouse_show();
        // Colour 7 differs from the expected 0, and this call also marks where the help's calls
        // begin in the trace.
        setcolor(7);
        counter_before = pointer_counter();
        show_help();
        counter_after = pointer_counter();
        colour = drawing_colour();
        size = text_size();
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(counter_after, counter_before);
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(size, 1);
    const std::vector<std::string> calls = test::calls_of(run);
    const std::size_t first = test::index_of(calls, "setcolor 7") + 1;
    std::vector<std::string> expected = test::help_calls();
    // The comparison runs to the end of the trace, so an extra call after the help fails too.
    expected.insert(expected.end(), {"mouse_soft_reset", "exit 0"});
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(first), calls.end()),
              expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpScreenPointer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "shown" : "hidden"; });

}  // namespace
}  // namespace pelzak
