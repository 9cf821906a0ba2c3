/*
 * Checks how the program starts, ends and fails, by comparing the trace, exit status and text
 * output of whole simulated runs, and how graphics_switch reacts to its word. The GameDir decides
 * the course of a run: depending on the driver file and the settings, the program gets to the menu
 * or stops earlier. The graphics_switch tests run just that function and read the video mode
 * between the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/platform.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"
#include "support/sim_run.h"
#include "support/trace_reading.h"

namespace pelzak {
namespace {

using test::GameDir;

// Clamping n keeps the iterators in range: a trace shorter than n comes back whole, and the
// comparison fails instead of the test reading past the end.
std::vector<std::string> first_calls(const std::vector<std::string>& calls, std::size_t n) {
    return {calls.begin(), calls.begin() + static_cast<long>(std::min(n, calls.size()))};
}

std::vector<std::string> last_calls(const std::vector<std::string>& calls, std::size_t n) {
    return {calls.end() - static_cast<long>(std::min(n, calls.size())), calls.end()};
}

// Pointer reset, graphics on, settings, main screen, menu; after the menu graphics off, the
// pointer's software reset and status 0.
TEST(Program, StartsUpInOrderAndEndsNormallyThroughTheMenu) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "Kowalski", 123);
    const sim::SimRun run = sim::run_sim("key Esc");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.text, "");
    EXPECT_FALSE(run.screen.graphics_on);
    const std::vector<std::string> calls = test::calls_of(run);
    EXPECT_EQ(first_calls(calls, 5),
              (std::vector<std::string>{"mouse_reset", "detectgraph 9 2", "initgraph 9 2 \"\"",
                                        "setcolor 14", "rectangle 1 1 639 479"}));
    EXPECT_EQ(last_calls(calls, 4), (std::vector<std::string>{"read_key 27", "closegraph",
                                                              "mouse_soft_reset", "exit 0"}));
    // The settings were loaded before the main screen showed them.
    EXPECT_NE(test::index_of(calls, "outtextxy 500 330 \"Kowalski\""), calls.size());
}

// Without the driver file the settings are still read; the first drawing then ends the program.
TEST(Program, WithoutTheDriverFileEndsAtTheFirstDrawingWithTheLibrarysMessage) {
    // false leaves out the driver file. initgraph is still called and its failure does not stop
    // the program until the first drawing, so setcolor 14 is traced but no rectangle and no
    // closegraph follow.
    GameDir dir(false);
    dir.write_settings("Tak", 5, 3, "", 0);
    const sim::SimRun run = sim::run_sim("key Esc");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    EXPECT_EQ(test::calls_of(run),
              (std::vector<std::string>{"mouse_reset", "detectgraph 9 2", "initgraph 9 2 \"\"",
                                        "setcolor 14", "mouse_soft_reset", "exit 1"}));
}

// The settings failure comes before any drawing could fail.
TEST(Program, WithoutDriverFileAndSettingsTheSettingsFailureComesFirst) {
    GameDir dir(false);
    const sim::SimRun run = sim::run_sim("key Esc");
    EXPECT_EQ(run.status, 2);
    // Only the fixed 21 characters are compared; the place after "at " is left open.
    EXPECT_EQ(run.text.substr(0, 21), "Runtime error 002 at ");
    EXPECT_EQ(last_calls(test::calls_of(run), 2),
              (std::vector<std::string>{"mouse_soft_reset", "exit 2"}));
}

TEST(GraphicsSwitch, StartEntersAndStopLeavesGraphicsMode) {
    GameDir dir;
    std::vector<int> modes;
    // bios_video_mode leaves no line in the trace, so the expected calls come from the two
    // switches and the end of the run alone.
    const sim::SimRun run = test::run_with("", [&modes] {
        graphics_switch("start");
        modes.push_back(bios_video_mode());
        graphics_switch("stop");
        modes.push_back(bios_video_mode());
    });
    EXPECT_EQ(modes, (std::vector<int>{video_mode_vga_hi, video_mode_text}));
    EXPECT_EQ(test::calls_of(run),
              (std::vector<std::string>{"detectgraph 9 2", "initgraph 9 2 \"\"", "closegraph",
                                        "exit 0"}));
}

class GraphicsSwitchOtherWords : public ::testing::TestWithParam<std::string> {};

// Only the exact words count: case and length matter.
TEST_P(GraphicsSwitchOtherWords, DoNothingInTextModeNorInGraphicsMode) {
    const std::string word = GetParam();
    GameDir dir;
    std::vector<int> modes;
    // The word is tried on both sides of a real start: in text mode it must not switch graphics
    // on, and in graphics mode it must not switch them off. The run then ends without closegraph.
    const sim::SimRun run = test::run_with("", [&] {
        graphics_switch(word);
        modes.push_back(bios_video_mode());
        graphics_switch("start");
        graphics_switch(word);
        modes.push_back(bios_video_mode());
    });
    EXPECT_EQ(modes, (std::vector<int>{video_mode_text, video_mode_vga_hi}));
    EXPECT_EQ(test::calls_of(run),
              (std::vector<std::string>{"detectgraph 9 2", "initgraph 9 2 \"\"", "exit 0"}));
}

// The explicit length 6 keeps the zero byte in the string; converted from a plain literal it would
// stop there and equal the valid word "start".
INSTANTIATE_TEST_SUITE_P(Cases, GraphicsSwitchOtherWords,
                         ::testing::Values("Start", "start ", "", "STOP", "stop ", " stop", "sta",
                                           "startstop", std::string("start\0", 6),
                                           std::string(255, 's')));

}  // namespace
}  // namespace pelzak
