// The dialog's opening and its two ways out, as the trace and the screen show them.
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

constexpr int black = 0;
constexpr int red = 4;
constexpr int yellow = 14;

std::vector<std::string> opening_calls(std::string_view sound, std::string_view level,
                                       std::string_view countdown) {
    std::vector<std::string> calls = test::clear_play_area_calls();
    test::append(calls, {
                            "setcolor 14",
                            "rectangle 170 170 350 285",
                            call_with_text("outtextxy 225 177", "* Opcje *"),
                            "line 170 190 350 190",
                            call_with_text("outtextxy 185 200", "D\xABwi\xA9k      : <   >"),
                            call_with_text("outtextxy 185 220", "Poziom      : <   >"),
                            call_with_text("outtextxy 185 240", "Odliczaj od : <   >"),
                            call_with_text("outtextxy 190 260", "   Zapisz opcje   "),
                            call_with_text("outtextxy 305 200", sound),
                            call_with_text("outtextxy 305 220", level),
                            call_with_text("outtextxy 305 240", countdown),
                            "setcolor 4",
                            "rectangle 180 195 340 210",
                            "mouse_show",
                        });
    return calls;
}

bool play_area_is_black(const sim::SimRun& run) {
    for (int y = 2; y <= 478; ++y)
        for (int x = 2; x <= 478; ++x)
            if (run.pixel(x, y) != black) return false;
    return true;
}

// Drawn with the pointer hidden, as the menu leaves it: no mouse_hide before the box, and Esc
// read at once draws nothing more.
TEST(OptionsOpening, DrawsTheBoxLabelsAndFreshValuesThenTheBarAndShowsThePointer) {
    GameDir dir;
    const DialogRun run = run_dialog("key Esc\n", options_of("Nie", 7, -3));
    std::vector<std::string> expected = opening_calls("Nie", "7", "-3");
    expected.push_back("read_key 27");
    EXPECT_EQ(run.calls, expected);
    EXPECT_EQ(run.sim.status, 0);
}

TEST(OptionsOpening, EscAtOnceLeavesTheBoxDrawnThePointerShownAndTheValuesAsTheyWere) {
    GameDir dir;
    const DialogRun run = run_dialog("key Esc\n", options_of("Tak", 10, 1));
    EXPECT_TRUE(run.pointerShownAfter);
    EXPECT_EQ(run.sim.pixel(170, 170), yellow);  // the box
    EXPECT_EQ(run.sim.pixel(260, 190), yellow);  // the line under the title
    EXPECT_EQ(run.sim.pixel(180, 195), red);     // the bar, still on the sound row
    EXPECT_EQ(run.sim.pixel(340, 210), red);
    EXPECT_EQ(run.after.soundText, "Tak");
    EXPECT_EQ(run.after.level, 10);
    EXPECT_EQ(run.after.countdown, 1);
}

TEST(OptionsOpening, EnterOnTheSaveRowHidesThePointerAndClearsThePlayArea) {
    GameDir dir;
    const DialogRun run = run_dialog("key Down Down Down Enter\n", options_of("Tak", 5, 3));
    EXPECT_FALSE(run.pointerShownAfter);
    EXPECT_TRUE(play_area_is_black(run.sim));
    std::vector<std::string> tail{"read_key 0", "read_key 80",
                                  "mouse_hide",  // the last bar move
                                  "setcolor 0", "rectangle 180 235 340 250",
                                  "setcolor 4", "rectangle 180 255 340 270",
                                  "mouse_show", "read_key 13",
                                  "mouse_hide"};
    test::append(tail, test::clear_play_area_calls());
    ASSERT_GE(run.calls.size(), tail.size());
    EXPECT_EQ(
        std::vector<std::string>(run.calls.end() - static_cast<long>(tail.size()), run.calls.end()),
        tail);
}

// The dialog keeps nothing between openings: the second starts on the sound row again and
// shows the level that the first one set.
TEST(OptionsOpening, EveryOpeningStartsOnTheSoundRowWithTheValuesOfThatMoment) {
    GameDir dir;
    std::vector<std::string> calls;
    const sim::SimRun run = test::run_with("key Down Right Esc\nwait 10\nkey Esc\n", [] {
        settings = options_of("Nie", 7, 3);
        mouse_start_up();
        graphics_switch("start");
        draw_main_screen();
        run_options_dialog();
        mouse_hide();  // as the menu does before each command
        delay_ms(0);
        run_options_dialog();
    });
    std::vector<std::string> second;
    bool after_marker = false;
    for (const std::string& line : run.trace) {
        const std::string call = test::call_of(line);
        if (after_marker) second.push_back(call);
        if (call == "delay_ms 0") after_marker = true;
    }
    std::vector<std::string> expected = opening_calls("Nie", "8", "3");
    ASSERT_GE(second.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(second.begin(), second.begin() + expected.size()), expected);
}

}  // namespace
}  // namespace pelzak
