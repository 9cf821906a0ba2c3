// When the system's pointer may take the drawn arrow's place: only where it would look and act
// exactly as the arrow drawn into the frame would.
#include <gtest/gtest.h>

#include "hosts/window/arrow_cursor.h"

namespace pelzak::sdl {
namespace {

struct StandInCase {
    const char* what;
    PointerView pointer;
    bool at_player;
    bool on_picture;
    bool stands_in;
};

TEST(ArrowCursor, StandsInOnlyForAWholeArrowWhereThePlayerPoints) {
    const StandInCase cases[] = {
        {"over the picture", {true, 300, 200}, true, true, true},
        {"hidden by the driver", {false, 300, 200}, true, true, false},
        {"not yet moved, or moved by the driver", {true, 300, 200}, false, true, false},
        {"on a border, the arrow at the picture's edge", {true, 639, 200}, true, false, false},
        {"the whole arrow at the right edge", {true, 624, 200}, true, true, true},
        {"cut at the right edge", {true, 625, 200}, true, true, false},
        {"the whole arrow at the bottom", {true, 300, 464}, true, true, true},
        {"cut at the bottom", {true, 300, 465}, true, true, false},
        {"the top left corner", {true, 0, 0}, true, true, true},
    };
    for (const StandInCase& c : cases)
        EXPECT_EQ(cursor_stands_in(c.pointer, c.at_player, c.on_picture), c.stands_in) << c.what;
}

}  // namespace
}  // namespace pelzak::sdl
