// The one picture every host shows: palette colours at a whole scale, the arrow over the screen,
// and frames that draw only what changed yet always end up as the whole picture drawn afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host_kit/frame_compositor.h"
#include "host_kit/palette.h"
#include "host_kit/pointer_arrow.h"

namespace pelzak {
namespace {

constexpr int scale = 3;
constexpr int margin = 5;  // target pixels around the frame that nothing may touch
constexpr std::uint32_t untouched = 0x12345678;

// A window-sized buffer with the frame inside a margin, as a host's surface holds it.
struct Target {
    int width = screen_width * scale + 2 * margin;
    int height = screen_height * scale + 2 * margin;
    std::vector<std::uint32_t> pixels =
        std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, untouched);
    FrameTarget frame() {
        return FrameTarget{pixels.data() + margin * width + margin, width, scale};
    }
    std::uint32_t at(int sx, int sy, int dx = 0, int dy = 0) const {
        return pixels[static_cast<std::size_t>(margin + sy * scale + dy) * width + margin +
                      sx * scale + dx];
    }
};

// The screen in a few colours, as the platform leaves it after a drawing: pixels set, the
// generation grown, the tiles marked.
void paint(Screen& s, PixelRect r, std::uint8_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memset(&s.pixels[static_cast<std::size_t>(y) * screen_width + r.x], colour,
                    static_cast<std::size_t>(r.w));
    s.changes.mark(r);
    s.changes.settle(++s.generation);
}

// What the frame must show, pixel by pixel, straight from the palette and the arrow's table.
std::uint32_t expected(const FrameCompositor& c, const Screen& s, PointerView p, int x, int y) {
    if (p.visible && x >= p.x && x < p.x + arrow_size && y >= p.y && y < p.y + arrow_size) {
        const ArrowPixel a =
            arrow_pixels()[static_cast<std::size_t>((y - p.y) * arrow_size + (x - p.x))];
        if (a == ArrowPixel::black) return c.colour(0);
        if (a == ArrowPixel::white) return c.colour(15);
    }
    return c.colour(s.pixels[static_cast<std::size_t>(y) * screen_width + x]);
}

// Every surface pixel's whole square, and the margin left alone.
int wrong_pixels(const FrameCompositor& c, const Target& t, const Screen& s, PointerView p) {
    int wrong = 0;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const std::uint32_t want = expected(c, s, p, x, y);
            for (int d = 0; d < scale * scale; ++d)
                wrong += t.at(x, y, d % scale, d / scale) != want;
        }
    }
    for (int x = 0; x < t.width; ++x) {
        wrong += t.pixels[static_cast<std::size_t>(x)] != untouched;
        wrong += t.pixels[static_cast<std::size_t>(t.height - 1) * t.width + x] != untouched;
    }
    for (int y = 0; y < t.height; ++y) {
        wrong += t.pixels[static_cast<std::size_t>(y) * t.width] != untouched;
        wrong += t.pixels[static_cast<std::size_t>(y) * t.width + t.width - 1] != untouched;
    }
    return wrong;
}

class Compositor : public ::testing::Test {
  protected:
    void frame(PointerView p) {
        const ChangedRects areas = compositor.changes(*screen, p);
        compositor.draw(*screen, p, areas, target.frame());
    }
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    FrameCompositor compositor{PixelFormat{}};
    Target target;
};

TEST_F(Compositor, FirstFrameIsTheWholePictureWithTheArrow) {
    paint(*screen, {0, 0, 640, 480}, 1);
    paint(*screen, {100, 100, 200, 50}, 14);
    const PointerView p{true, 120, 90};
    const ChangedRects areas = compositor.changes(*screen, p);
    EXPECT_EQ(areas.bounds(), (PixelRect{0, 0, 640, 480}));
    compositor.draw(*screen, p, areas, target.frame());
    EXPECT_EQ(wrong_pixels(compositor, target, *screen, p), 0);
    EXPECT_TRUE(compositor.changes(*screen, p).empty());
}

// Each step draws only what the step asks for, and the picture is still the picture drawn
// afresh: the arrow leaves nothing behind, the drawing under it shows through its clear part.
TEST_F(Compositor, StepsDrawOnlyWhatChangedAndLeaveNothingStale) {
    paint(*screen, {0, 0, 640, 480}, 0);
    frame(PointerView{true, 10, 10});
    struct Step {
        const char* what;
        PixelRect paint;
        std::uint8_t colour;
        PointerView pointer;
        PixelRect bounds;  // of the areas the step draws
    };
    const Step steps[] = {
        {"pointer moves", {}, 0, {true, 40, 30}, {10, 10, 46, 36}},
        {"drawing under the pointer", {44, 34, 4, 4}, 12, {true, 40, 30}, {32, 32, 16, 16}},
        {"pointer moves off it", {}, 0, {true, 300, 200}, {40, 30, 276, 186}},
        {"pointer hides", {}, 0, {false, 300, 200}, {300, 200, 16, 16}},
        {"drawing and pointer shown", {500, 400, 30, 3}, 10, {true, 630, 470}, {496, 400, 144, 80}},
        {"nothing", {}, 0, {true, 630, 470}, {}},
    };
    for (const Step& s : steps) {
        if (!s.paint.empty()) paint(*screen, s.paint, s.colour);
        const ChangedRects areas = compositor.changes(*screen, s.pointer);
        EXPECT_EQ(areas.bounds(), s.bounds) << s.what;
        compositor.draw(*screen, s.pointer, areas, target.frame());
        EXPECT_EQ(wrong_pixels(compositor, target, *screen, s.pointer), 0) << s.what;
    }
}

// A host whose picture was lost (a window made again, resized) gets it whole.
TEST_F(Compositor, ForgottenPictureIsDrawnWhole) {
    paint(*screen, {0, 0, 640, 480}, 2);
    frame(PointerView{});
    paint(*screen, {0, 0, 8, 8}, 3);
    compositor.forget();
    EXPECT_EQ(compositor.changes(*screen, PointerView{}).bounds(), (PixelRect{0, 0, 640, 480}));
}

// The page's canvas and the PNG rows want the bytes red, green, blue, alpha in memory.
TEST(PixelFormats, ChannelsLandWhereTheFormatSays) {
    const FrameCompositor argb(PixelFormat{});
    EXPECT_EQ(argb.colour(14), 0xFFFFFF55u);
    EXPECT_EQ(argb.colour(6), 0xFFAA5500u);
    const FrameCompositor xbgr(PixelFormat{0, 8, 16, 0});
    EXPECT_EQ(xbgr.colour(6), 0x000055AAu);
    const FrameCompositor rgba(rgba_in_memory());
    const std::uint32_t brown = rgba.colour(6);
    unsigned char bytes[4];
    std::memcpy(bytes, &brown, 4);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4),
              (std::vector<unsigned char>{0xAA, 0x55, 0x00, 0xFF}));
}

}  // namespace
}  // namespace pelzak
