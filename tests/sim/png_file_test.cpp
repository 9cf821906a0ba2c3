// The simulator's screen pictures: what is written reads back as the screen's colours, and
// reading refuses what is not a whole PNG picture.
#include "hosts/sim/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host_kit/palette.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

// Only the low four bits of number choose the colour: 0x1E shows 14, 0xF9 shows 9 and 0x20 shows
// 0.
struct Dot {
    int x, y;
    std::uint8_t number;  // the colour number stored, with bits above the fourth set at times
    int colour;           // the palette colour shown
};

// The first sixteen dots use each colour once; the others lie in the remaining three corners and
// the middle, where a mistake in row length or order would show.
constexpr Dot dots[] = {
    {0, 0, 0, 0},    {1, 0, 1, 1},       {2, 0, 2, 2},      {3, 0, 3, 3},     {4, 0, 4, 4},
    {5, 0, 5, 5},    {6, 0, 6, 6},       {7, 0, 7, 7},      {8, 0, 8, 8},     {9, 0, 9, 9},
    {10, 0, 10, 10}, {11, 0, 11, 11},    {12, 0, 12, 12},   {13, 0, 13, 13},  {14, 0, 14, 14},
    {15, 0, 15, 15}, {639, 0, 0x1E, 14}, {0, 479, 0xF9, 9}, {639, 479, 4, 4}, {320, 240, 0x20, 0},
};

TEST(PngFile, WrittenScreenReadsBackInThePalettesColours) {
    GameDir dir(false);
    Screen screen;
    screen.pixels.fill(7);
    for (const Dot& d : dots)
        screen.pixels[static_cast<std::size_t>(d.y) * screen_width + d.x] = d.number;
    ASSERT_TRUE(sim::write_screen_png("s.png", screen));

    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(sim::read_png_rgb("s.png", rgb));
    ASSERT_EQ(rgb.size(), std::size_t{screen_width} * screen_height * 3);
    for (const Dot& d : dots) {
        // Three bytes for each pixel, row after row: (639, 479) is pixel 479 * 640 + 639 = 307199
        // and starts at byte 921597, the last three of 921600.
        const std::size_t at = (static_cast<std::size_t>(d.y) * screen_width + d.x) * 3;
        const Rgb want = palette[static_cast<std::size_t>(d.colour)];
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]}),
                  (std::vector<int>{want.r, want.g, want.b}))
            << "(" << d.x << ", " << d.y << ")";
    }
    const Rgb grey = palette[7];
    // Pixel 700 is (60, 1), which no dot touches, so it must still have the fill colour.
    EXPECT_EQ((std::vector<int>{rgb[3 * 700], rgb[3 * 700 + 1], rgb[3 * 700 + 2]}),
              (std::vector<int>{grey.r, grey.g, grey.b}));
}

// A picture of the same screen is the same file, byte for byte, whenever it is written.
TEST(PngFile, SameScreenGivesTheSameBytes) {
    GameDir dir(false);
    Screen screen;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i)
        screen.pixels[i] = static_cast<std::uint8_t>(i / 997 % 16);
    ASSERT_TRUE(sim::write_screen_png("a.png", screen));
    ASSERT_TRUE(sim::write_screen_png("b.png", screen));
    EXPECT_EQ(dir.read("a.png"), dir.read("b.png"));
}

TEST(PngFile, ReadingRefusesWhatIsNotAWholePicture) {
    GameDir dir(false);
    Screen screen;
    screen.pixels.fill(9);
    ASSERT_TRUE(sim::write_screen_png("whole.png", screen));
    const std::string whole = dir.read("whole.png");
    dir.write("empty.png", "");
    dir.write("text.png", "key Esc\n");
    dir.write("header.png", whole.substr(0, 8));
    dir.write("half.png", whole.substr(0, whole.size() / 2));

    // missing.png is never written. header.png has just the PNG signature, and half.png starts
    // correctly but breaks off, so a good beginning is not enough.
    for (const char* name : {"missing.png", "empty.png", "text.png", "header.png", "half.png"}) {
        std::vector<std::uint8_t> rgb;
        EXPECT_FALSE(sim::read_png_rgb(name, rgb)) << name;
    }
}

}  // namespace
}  // namespace pelzak
