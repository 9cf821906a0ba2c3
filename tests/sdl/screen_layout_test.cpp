// The surface's place in the window and the mouse's way back from the window to the surface.
#include "hosts/window/screen_layout.h"

#include <gtest/gtest.h>
#include <ostream>

namespace pelzak::sdl {
namespace {

struct Fit {
    int w, h;
    int scale, x, y;
};

void PrintTo(const Fit& f, std::ostream* os) {
    *os << f.w << " x " << f.h << ": scale " << f.scale << " at (" << f.x << ", " << f.y << ")";
}

class Fits : public ::testing::TestWithParam<Fit> {};

TEST_P(Fits, LargestWholeFactorCentred) {
    const Fit& f = GetParam();
    const ScreenLayout l = fit_screen(f.w, f.h);
    EXPECT_EQ(l.scale, f.scale);
    EXPECT_EQ(l.frame.x, f.x);
    EXPECT_EQ(l.frame.y, f.y);
    EXPECT_EQ(l.frame.w, 640 * f.scale);
    EXPECT_EQ(l.frame.h, 480 * f.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Fits,
    ::testing::Values(Fit{640, 480, 1, 0, 0},       // exactly
                      Fit{1279, 959, 1, 319, 239},  // just short of 2
                      Fit{1280, 960, 2, 0, 0},
                      Fit{1920, 1080, 2, 320, 60},  // wide: borders left, right
                      Fit{1280, 2000, 2, 0, 520},   // tall: top, bottom
                      Fit{3840, 2160, 4, 640, 120}, Fit{300, 200, 1, 0, 0}),  // too small: cut off
    [](const auto& info) {
        return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
    });

TEST(SurfacePoint, MapsThroughTheScaleAndClampsToTheSurface) {
    const ScreenLayout l = fit_screen(1920, 1080);  // scale 2 at (320, 60)
    struct {
        int wx, wy, x, y;
        bool on_frame;
    } points[] = {
        {320, 60, 0, 0, true},         {321, 61, 0, 0, true},         {322, 62, 1, 1, true},
        {1599, 1019, 639, 479, true},  {1600, 1019, 639, 479, false}, {1599, 1020, 639, 479, false},
        {1919, 1079, 639, 479, false}, {0, 0, 0, 0, false},           {319, 60, 0, 0, false},
        {320, 59, 0, 0, false},        {-50, 500, 0, 220, false},     {960, 540, 320, 240, true},
    };
    for (const auto& p : points) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(l.surface_point(p.wx, p.wy, x, y), p.on_frame) << p.wx << "," << p.wy;
        EXPECT_EQ(x, p.x) << p.wx << "," << p.wy;
        EXPECT_EQ(y, p.y) << p.wx << "," << p.wy;
    }
}

// Filling the window: a whole factor where one fills it to within 8 %, else the largest 4:3
// picture, drawn at the next whole factor up and filtered down; centred.
struct FillCase {
    const char* name;
    int w, h;
    bool filtered;
    int scale, x, y, frame_w, frame_h;
};

const FillCase fill_cases[] = {
    {"WholeFits", 1280, 960, false, 2, 0, 0, 1280, 960},
    {"CloseToWhole", 1330, 1000, false, 2, 25, 20, 1280, 960},
    {"FullHd", 1920, 1080, true, 3, 240, 0, 1440, 1080},
    {"OddWindow", 1000, 700, true, 2, 33, 0, 933, 700},
    {"TallWindow", 900, 1400, true, 2, 0, 362, 900, 675},
    {"SmallerThanThePicture", 600, 400, false, 1, 0, 0, 640, 480},
};

// CTest lists each case by its name.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillLayout : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillLayout, LargestPictureCentred) {
    const FillCase& c = GetParam();
    const ScreenLayout l = fit_screen(c.w, c.h, ScaleMode::fill);
    EXPECT_EQ(l.filtered, c.filtered);
    EXPECT_EQ(l.scale, c.scale);
    EXPECT_EQ(l.frame.x, c.x);
    EXPECT_EQ(l.frame.y, c.y);
    EXPECT_EQ(l.frame.w, c.frame_w);
    EXPECT_EQ(l.frame.h, c.frame_h);
}

INSTANTIATE_TEST_SUITE_P(Table, FillLayout, ::testing::ValuesIn(fill_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SurfacePoint, FilledMapsThroughTheExactFactor) {
    const ScreenLayout l = fit_screen(1920, 1080, ScaleMode::fill);  // 2.25 at (240, 0)
    struct {
        int wx, wy, x, y;
        bool on_frame;
    } points[] = {
        {240, 0, 0, 0, true},         {242, 2, 0, 0, true},         {243, 3, 1, 1, true},
        {1679, 1079, 639, 479, true}, {1680, 500, 639, 222, false}, {239, 0, 0, 0, false},
    };
    for (const auto& p : points) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(l.surface_point(p.wx, p.wy, x, y), p.on_frame) << p.wx << "," << p.wy;
        EXPECT_EQ(x, p.x) << p.wx << "," << p.wy;
        EXPECT_EQ(y, p.y) << p.wx << "," << p.wy;
    }
}

TEST(FirstWindow, LargestFactorThatLeavesRoomOnTheDesktop) {
    EXPECT_EQ(first_window_scale(1920, 1040), 2);  // a full HD desktop below its panel
    EXPECT_EQ(first_window_scale(1366, 728), 1);   // 960 rows would not fit
    EXPECT_EQ(first_window_scale(1600, 1200), 2);
    EXPECT_EQ(first_window_scale(2560, 1400), 2);  // 3 would leave no room for the title bar
    EXPECT_EQ(first_window_scale(3840, 2100), 4);
    EXPECT_EQ(first_window_scale(700, 500), 1);
    EXPECT_EQ(first_window_scale(320, 200), 1);  // never below 1
}

}  // namespace
}  // namespace pelzak::sdl
