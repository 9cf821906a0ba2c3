// When the system's pointer may take the drawn arrow's place: only where it would look and act
// exactly as the arrow drawn into the frame would.
#include <gtest/gtest.h>

#include "hosts/window/arrow_cursor.h"

#include <cstddef>
#include <cstdint>

#include "host_kit/palette.h"
#include "host_kit/pointer_arrow.h"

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

std::uint32_t argb(Rgb c) {
    return 0xFF000000U | static_cast<std::uint32_t>(c.r) << 16U |
           static_cast<std::uint32_t>(c.g) << 8U | c.b;
}

// The pointer's picture shows every pixel of the driver's arrow, each a square of the window's
// factor, and ends at the arrow's last coloured column and row: the system's pointer looks
// exactly as the drawn arrow, with no clear box around it for a software pointer to redraw.
TEST(ArrowCursor, PictureIsTheArrowScaledAndCutToItsColours) {
    for (const int scale : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const ArrowImage image = arrow_image(scale);
        // The driver's arrow colours 11 of its 16 columns and all 16 rows.
        EXPECT_EQ(image.width, 11 * scale);
        EXPECT_EQ(image.height, 16 * scale);
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
        int mismatches = 0;
        for (int y = 0; y < arrow_size * scale; ++y) {
            for (int x = 0; x < arrow_size * scale; ++x) {
                const ArrowPixel a =
                    arrow_pixels()[static_cast<std::size_t>((y / scale) * arrow_size + x / scale)];
                const std::uint32_t wanted = a == ArrowPixel::black   ? argb(palette[0])
                                             : a == ArrowPixel::white ? argb(palette[15])
                                                                      : 0;
                // Beyond the cut the arrow is clear: nothing of it is lost.
                const std::uint32_t shown =
                    x < image.width && y < image.height
                        ? image.pixels[static_cast<std::size_t>(y) * image.width + x]
                        : 0;
                if (shown != wanted) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The tip, the hot spot, is black in the top left corner.
        EXPECT_EQ(image.pixels.front(), argb(palette[0]));
    }
}

}  // namespace
}  // namespace pelzak::sdl
