#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "pc/platform.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

constexpr std::uint8_t middle_button = 4;  // the driver's third bit

class Mouse : public test::NullPlatform {
  protected:
    bool pointer_drawn() const { return host.screen().pointer_visible; }
    void move_to(int x, int y) { host.push(pointer_event(x, y)); }
    void buttons(std::uint8_t mask) { host.push(buttons_event(mask)); }
};

// A poll that follows only polls finds the program idle, and the simulator would move on to the
// next scripted action; a call in between keeps the clock where it is.
void settle() {
    delay_ms(0);
}

// The position as the program reads it: x, then y.
std::pair<int, int> position() {
    settle();
    const int x = mouse_x();
    settle();
    const int y = mouse_y();
    return {x, y};
}

TEST_F(Mouse, CounterShowNeverRaisesAboveZeroAndHidesNest) {
    std::vector<bool> seen;
    mouse_start_up();
    start_graphics();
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
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, false}));
}

struct ButtonCase {
    const char* name;
    std::vector<std::uint8_t> masks;  // the button states, one after the other
    bool left, right, both;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class MouseButtons : public Mouse, public ::testing::WithParamInterface<ButtonCase> {};

// The button test compares the whole state: a held second button makes it false.
TEST_P(MouseButtons, CompareTheWholeStateForEquality) {
    const ButtonCase c = GetParam();
    for (std::uint8_t mask : c.masks)
        buttons(mask);
    mouse_start_up();
    delay_ms(1);
    settle();
    const bool left = mouse_buttons_are(left_button);
    settle();
    const bool right = mouse_buttons_are(right_button);
    settle();
    const bool both = mouse_buttons_are(left_button | right_button);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(both, c.both);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MouseButtons,
    ::testing::Values(
        ButtonCase{"none", {}, false, false, false},
        ButtonCase{"left", {left_button}, true, false, false},
        ButtonCase{"right", {right_button}, false, true, false},
        ButtonCase{"both", {left_button, left_button | right_button}, false, false, true},
        ButtonCase{
            "left_and_middle", {left_button, left_button | middle_button}, false, false, false},
        // A click at the same instant: the tests see it down first.
        ButtonCase{"left_clicked_with_right_pressed",
                   {left_button, left_button | right_button, right_button},
                   false,
                   false,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mouse, PositionIsInCharacterCellsInTextModeAndPixelsInGraphicsMode) {
    move_to(8, 17);
    mouse_start_up();
    delay_ms(1);
    const auto in_text = position();
    start_graphics();
    const auto in_graphics = position();
    closegraph();
    const auto after = position();
    EXPECT_EQ(in_text, std::make_pair(1, 2));
    EXPECT_EQ(in_graphics, std::make_pair(8, 17));
    EXPECT_EQ(after, std::make_pair(1, 2));
}

TEST_F(Mouse, PositionStaysOnTheSurface) {
    move_to(5000, -30);
    mouse_start_up();
    start_graphics();
    delay_ms(1);
    EXPECT_EQ(position(), std::make_pair(639, 0));
}

// The program reads x, then y: a move that comes between the two reads waits for the next
// poll, so the y read goes with the x read before it.
TEST_F(Mouse, XAndYAreReadAsOnePair) {
    move_to(100, 100);
    mouse_start_up();
    start_graphics();
    delay_ms(1);
    settle();
    std::vector<int> read;
    read.push_back(mouse_x());
    move_to(300, 400);
    read.push_back(mouse_y());
    settle();
    read.push_back(mouse_x());
    read.push_back(mouse_y());
    EXPECT_EQ(read, (std::vector<int>{100, 100, 300, 400}));
}

TEST_F(Mouse, DriverSetPositionAndRangesConvertInTextMode) {
    mouse_start_up();
    mouse_set_position(3, 4);  // 1-based cells: driver position (16, 24)
    const auto set = position();
    mouse_set_x_range(0, 1);  // cells 0 to 1: pixels 0 to 8
    mouse_set_y_range(1, 0);  // the bounds in either order
    const auto clamped = position();
    EXPECT_EQ(set, std::make_pair(2, 3));
    EXPECT_EQ(clamped, std::make_pair(1, 1));
}

// A host may show its own pointer in the arrow's place only while the driver's position is the
// player's own: not before the first move, nor after the driver moved it (a set position, a range
// that clamps it, a move beyond the range).
TEST_F(Mouse, ThePositionIsThePlayersUntilTheDriverMovesIt) {
    mouse_start_up();
    start_graphics();
    std::vector<bool> seen;
    auto look = [&] {
        settle();
        mouse_x();
        seen.push_back(host.screen().pointer_at_player);
    };
    look();  // no move yet
    move_to(100, 100);
    look();
    mouse_set_position(11, 11);
    look();
    move_to(200, 200);
    look();
    mouse_set_x_range(0, 150);
    look();
    move_to(120, 50);
    look();
    move_to(300, 50);
    look();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, true, false}));
}

TEST_F(Mouse, WithoutOneEveryOperationReturnsAsIfThePointerRestedAtTheOrigin) {
    host.set_mouse(false);
    move_to(300, 200);
    buttons(left_button);
    mouse_start_up();
    start_graphics();
    mouse_show();
    delay_ms(1);
    const auto at = position();
    settle();
    const bool none = mouse_buttons_are(0);
    settle();
    const bool left = mouse_buttons_are(left_button);
    EXPECT_EQ(at, std::make_pair(0, 0));
    EXPECT_TRUE(none);
    EXPECT_FALSE(left);
    EXPECT_FALSE(pointer_drawn());
}

}  // namespace
}  // namespace pelzak
