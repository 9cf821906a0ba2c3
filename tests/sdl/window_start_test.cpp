// Where a window starts: the remembered place and size kept where they fit a display's usable
// area, pulled onto the nearest display where they do not, the size shrunk to a whole factor.
#include "hosts/window/window_start.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelzak::sdl {
namespace {

// A full HD display below its 40-pixel panel, and a 2560 × 1440 one to its right.
const std::vector<Area> two_displays = {{0, 0, 1920, 1040}, {1920, 0, 2560, 1400}};

struct StartCase {
    const char* name;
    WindowStart wanted;
    std::vector<Area> areas;
    WindowStart started;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class Starts : public ::testing::TestWithParam<StartCase> {};

TEST_P(Starts, OnADisplayThatShowsItWhole) {
    const WindowStart s = window_start(GetParam().wanted, GetParam().areas);
    const WindowStart& want = GetParam().started;
    EXPECT_EQ(s.width, want.width);
    EXPECT_EQ(s.height, want.height);
    EXPECT_EQ(s.x, want.x);
    EXPECT_EQ(s.y, want.y);
}

const StartCase start_cases[] = {
    {"first_window_centred", {0, 0, {}, {}}, two_displays, {1280, 960, {}, {}}},
    {"first_window_on_a_small_display", {0, 0, {}, {}}, {{0, 0, 1366, 728}}, {640, 480, {}, {}}},
    {"kept_where_it_fits", {1400, 1000, 30, 40}, two_displays, {1400, 1000, 30, 40}},
    {"kept_on_the_second_display", {1400, 1000, 2500, 300}, two_displays, {1400, 1000, 2500, 300}},
    // Below the first display's bottom: pulled up, the size kept.
    {"bottom_below_the_display", {1280, 960, 100, 250}, two_displays, {1280, 960, 100, 80}},
    {"left_of_every_display", {640, 480, -900, 100}, two_displays, {640, 480, 0, 100}},
    {"beyond_the_right_display", {640, 480, 9000, 9000}, two_displays, {640, 480, 3840, 920}},
    // Across both displays: onto the one it covers most.
    {"across_two_displays", {1280, 960, 1700, 20}, two_displays, {1280, 960, 1920, 20}},
    // Too big for any display: the largest whole factor that fits the one it covers most.
    {"too_big_for_any_display", {32768, 32768, 0, 0}, two_displays, {1280, 960, 1920, 0}},
    {"too_big_and_centred", {16384, 12288, {}, {}}, two_displays, {1280, 960, {}, {}}},
    {"too_big_for_the_second", {3000, 1500, 2000, 0}, two_displays, {1280, 960, 2000, 0}},
    {"only_one_coordinate_is_centred", {800, 600, 10, {}}, two_displays, {800, 600, {}, {}}},
    {"no_display_known", {0, 0, 5, 6}, {}, {640, 480, 5, 6}},
};

INSTANTIATE_TEST_SUITE_P(Windows, Starts, ::testing::ValuesIn(start_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::sdl
