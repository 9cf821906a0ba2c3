#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

bool pointer_drawn() {
    return machine().screen.pointer_visible;
}

// A poll that follows only polls finds the program idle, and the simulator would move on to the
// next scripted action; a call in between keeps the clock where it is.
void settle() {
    delay_ms(0);
}

TEST(MouseCounter, ShowNeverRaisesAboveZeroAndHidesNest) {
    GameDir dir;
    std::vector<bool> seen;
    run_with("", [&seen] {
        mouse_start_up();
        graphics_switch("start");
        seen.push_back(pointer_drawn());  // after the reset: hidden
        mouse_show();
        seen.push_back(pointer_drawn());  // shown
        mouse_hide();
        mouse_hide();
        mouse_show();
        seen.push_back(pointer_drawn());  // two hides, one show: still hidden
        mouse_show();
        mouse_show();
        mouse_show();
        seen.push_back(pointer_drawn());  // shown; the extra shows changed nothing...
        mouse_hide();
        seen.push_back(pointer_drawn());  // ...so one hide hides it
        mouse_show();
        mouse_soft_reset();
        seen.push_back(pointer_drawn());  // the software reset hides it
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, false}));
}

struct ButtonCase {
    const char* name;
    const char* script;
    bool left, right, both;
};

class MouseButtons : public ::testing::TestWithParam<ButtonCase> {};

// The button test compares the whole state: a held second button makes it false.
TEST_P(MouseButtons, CompareTheWholeStateForEquality) {
    GameDir dir;
    const ButtonCase c = GetParam();
    bool left = false, right = false, both = false;
    run_with(c.script, [&] {
        mouse_start_up();
        delay_ms(1);
        settle();
        left = mouse_buttons_are(left_button);
        settle();
        right = mouse_buttons_are(right_button);
        settle();
        both = mouse_buttons_are(left_button | right_button);
    });
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(both, c.both);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseButtons,
    ::testing::Values(ButtonCase{"none", "", false, false, false},
                      ButtonCase{"left", "press left\n", true, false, false},
                      ButtonCase{"right", "press right\n", false, true, false},
                      ButtonCase{"both", "press left\npress right\n", false, false, true},
                      ButtonCase{"left_and_middle", "press left\npress middle\n", false, false,
                                 false},
                      ButtonCase{"right_after_both", "press left\npress right\nrelease left\n",
                                 false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MousePosition, IsInCharacterCellsInTextModeAndPixelsInGraphicsMode) {
    GameDir dir;
    int text_x = -1, text_y = -1, graphics_x = -1, graphics_y = -1, after_x = -1;
    run_with("mouse 8 17\n", [&] {
        mouse_start_up();
        delay_ms(1);
        settle();
        text_x = mouse_x();
        settle();
        text_y = mouse_y();
        graphics_switch("start");
        settle();
        graphics_x = mouse_x();
        settle();
        graphics_y = mouse_y();
        graphics_switch("stop");
        settle();
        after_x = mouse_x();
    });
    EXPECT_EQ(text_x, 1);
    EXPECT_EQ(text_y, 2);
    EXPECT_EQ(graphics_x, 8);
    EXPECT_EQ(graphics_y, 17);
    EXPECT_EQ(after_x, 1);
}

TEST(MousePosition, StaysOnTheSurface) {
    GameDir dir;
    int x = -1, y = -1;
    run_with("mouse 5000 -30\n", [&] {
        mouse_start_up();
        graphics_switch("start");
        delay_ms(1);
        settle();
        x = mouse_x();
        settle();
        y = mouse_y();
    });
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
}

TEST(MouseDriver, SetPositionAndRangesConvertInTextMode) {
    GameDir dir;
    int x = -1, y = -1, clamped_x = -1, clamped_y = -1;
    run_with("", [&] {
        mouse_start_up();
        mouse_set_position(3, 4);  // 1-based cells: driver position (16, 24)
        settle();
        x = mouse_x();
        settle();
        y = mouse_y();
        mouse_set_x_range(0, 1);  // cells 0 to 1: pixels 0 to 8
        mouse_set_y_range(0, 1);
        settle();
        clamped_x = mouse_x();
        settle();
        clamped_y = mouse_y();
    });
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(clamped_x, 1);
    EXPECT_EQ(clamped_y, 1);
}

TEST(NoMouse, EveryOperationReturnsAsIfThePointerRestedAtTheOrigin) {
    GameDir dir;
    int x = -1, y = -1;
    bool none = false, left = true;
    sim::SimOptions options;
    options.mouse = false;
    const auto run = run_with(
        "mouse 300 200\npress left\n",
        [&] {
            mouse_start_up();
            graphics_switch("start");
            mouse_show();
            delay_ms(1);
            settle();
            x = mouse_x();
            settle();
            y = mouse_y();
            settle();
            none = mouse_buttons_are(0);
            settle();
            left = mouse_buttons_are(left_button);
        },
        options);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(none);
    EXPECT_FALSE(left);
    EXPECT_FALSE(run.screen.pointer_visible);
}

}  // namespace
}  // namespace pelzak
