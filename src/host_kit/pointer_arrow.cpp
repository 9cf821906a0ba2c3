/*
 * Turns the arrow, drawn as rows of text, into one flat array of pixels at the first request and
 * gives every caller a reference to that same array.
 */
#include "host_kit/pointer_arrow.h"

#include <string_view>

namespace pelzak {

namespace {

// The driver's default graphics pointer: its screen mask and pointer mask drawn out
// ('#' black, 'o' white, '.' the screen shows through).
constexpr std::string_view arrow_rows[arrow_size] = {
    "##..............",  //
    "#o#.............",  //
    "#oo#............",  //
    "#ooo#...........",  //
    "#oooo#..........",  //
    "#ooooo#.........",  //
    "#oooooo#........",  //
    "#ooooooo#.......",  //
    "#oooooooo#......",  //
    "#ooooo#####.....",  //
    "#oo#oo#.........",  //
    "#o#.#oo#........",  //
    "##..#oo#........",  //
    ".....#oo#.......",  //
    ".....#oo#.......",  //
    "......####......",  //
};

std::array<ArrowPixel, arrow_size * arrow_size> decode_arrow() {
    std::array<ArrowPixel, arrow_size * arrow_size> pixels{};
    for (int y = 0; y < arrow_size; ++y) {
        for (int x = 0; x < arrow_size; ++x) {
            // The index is unchecked, so each row must be 16 characters long. Row 1, column 1 is
            // 'o', so pixel 1 * 16 + 1 = 17 is white.
            const char c = arrow_rows[y][x];
            pixels[y * arrow_size + x] = c == '#'   ? ArrowPixel::black
                                         : c == 'o' ? ArrowPixel::white
                                                    : ArrowPixel::clear;
        }
    }
    return pixels;
}

}  // namespace

const std::array<ArrowPixel, arrow_size * arrow_size>& arrow_pixels() {
    // A local static is initialised once even when threads race to the first call, and it outlives
    // the call, so the reference stays valid.
    static const auto pixels = decode_arrow();
    return pixels;
}

}  // namespace pelzak
