// The window's sharp bilinear filter alone, on pictures in memory: a changed area filtered by
// itself leaves the frame as filtering the whole picture again does, and the frame is sharp.
#include "hosts/window/sharp_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace pelzak {
namespace {

using sdl::SharpFilter;

struct FrameCase {
    const char* name;
    int frame_w;
    int frame_h;
    int scale;  // the whole factor above the frame's
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

// A picture where every pixel differs from its neighbours in every channel.
std::vector<std::uint32_t> busy_picture(std::uint32_t seed) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(screen_width) * screen_height);
    std::uint32_t v = seed;
    for (std::uint32_t& px : p) {
        v = v * 1664525U + 1013904223U;
        px = v | 0xFF000000U;
    }
    return p;
}

std::uint8_t channel(std::uint32_t p, int c) {
    return static_cast<std::uint8_t>(p >> (8 * c));
}

class SharpFrames : public ::testing::TestWithParam<FrameCase> {
  protected:
    void SetUp() override {
        const FrameCase& c = GetParam();
        filter_.set_size(c.frame_w, c.frame_h, c.scale);
        frame_.assign(static_cast<std::size_t>(c.frame_w) * c.frame_h, 0);
    }
    PixelRect filter(const std::vector<std::uint32_t>& picture, PixelRect area) {
        return filter_.filter(picture.data(), screen_width, area, frame_.data(),
                              GetParam().frame_w);
    }

    SharpFilter filter_;
    std::vector<std::uint32_t> frame_;
};

// Areas of a new picture, each filtered by itself over the frame of an old one, give the frame
// that the new picture filtered whole gives, to the bit: no seam where an area ends, no pixel
// the area reaches left out. What each returns holds every frame pixel it wrote.
TEST_P(SharpFrames, AnAreaFilteredAloneIsAsTheWholeFiltered) {
    const FrameCase& c = GetParam();
    const std::vector<std::uint32_t> before = busy_picture(1);
    std::vector<std::uint32_t> after = before;
    const PixelRect areas[] = {
        {0, 0, 1, 1}, {300, 200, 17, 33}, {639, 479, 1, 1}, {5, 470, 200, 10}};
    for (const PixelRect& a : areas) {
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x)
                after[static_cast<std::size_t>(y) * screen_width + x] ^= 0x00FFFFFFU;
    }
    EXPECT_EQ(filter(after, {0, 0, screen_width, screen_height}),
              (PixelRect{0, 0, c.frame_w, c.frame_h}));
    const std::vector<std::uint32_t> whole = frame_;

    filter(before, {0, 0, screen_width, screen_height});
    std::vector<std::uint32_t> untouched = frame_;
    for (const PixelRect& a : areas) {
        const PixelRect d = filter(after, a);
        ASSERT_FALSE(d.empty());
        for (int y = 0; y < c.frame_h; ++y) {
            for (int x = 0; x < c.frame_w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * c.frame_w + x;
                const bool inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
                if (!inside) {
                    ASSERT_EQ(frame_[i], untouched[i]) << x << ", " << y;
                }
            }
        }
        untouched = frame_;
    }
    EXPECT_EQ(frame_, whole);
}

// Every frame pixel lies between the colours of the two picture pixels nearest its centre in
// each direction, and one whose centre is well inside a picture pixel is that pixel's colour.
TEST_P(SharpFrames, BlendsOnlyWhereTwoPixelsMeet) {
    const FrameCase& c = GetParam();
    const std::vector<std::uint32_t> picture = busy_picture(7);
    filter(picture, {0, 0, screen_width, screen_height});
    const double fx = static_cast<double>(c.frame_w) / screen_width;
    const double fy = static_cast<double>(c.frame_h) / screen_height;
    for (int y = 0; y < c.frame_h; ++y) {
        for (int x = 0; x < c.frame_w; ++x) {
            const double u = (x + 0.5) / fx;
            const double v = (y + 0.5) / fy;
            const int px = static_cast<int>(u);
            const int py = static_cast<int>(v);
            const std::uint32_t got = frame_[static_cast<std::size_t>(y) * c.frame_w + x];
            const bool inner = u - px > 0.3 && px + 1 - u > 0.3 && v - py > 0.3 && py + 1 - v > 0.3;
            if (inner) {
                ASSERT_EQ(got, picture[static_cast<std::size_t>(py) * screen_width + px])
                    << x << ", " << y;
                continue;
            }
            const int nx = u - px < 0.5 ? std::max(px - 1, 0) : std::min(px + 1, screen_width - 1);
            const int ny = v - py < 0.5 ? std::max(py - 1, 0) : std::min(py + 1, screen_height - 1);
            for (int ch = 0; ch < 4; ++ch) {
                int lo = 255;
                int hi = 0;
                for (const int sy : {py, ny}) {
                    for (const int sx : {px, nx}) {
                        const int s =
                            channel(picture[static_cast<std::size_t>(sy) * screen_width + sx], ch);
                        lo = std::min(lo, s);
                        hi = std::max(hi, s);
                    }
                }
                ASSERT_GE(channel(got, ch), lo - 1) << x << ", " << y << " channel " << ch;
                ASSERT_LE(channel(got, ch), hi + 1) << x << ", " << y << " channel " << ch;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SharpFrames,
                         ::testing::Values(FrameCase{"BetweenOneAndTwo", 1000, 750, 2},
                                           FrameCase{"BetweenTwoAndThree", 1600, 1200, 3},
                                           FrameCase{"JustAboveOne", 656, 492, 2},
                                           FrameCase{"WholeFactorTwo", 1280, 960, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
