// The real pelzak with --scale-mode fill under Xvfb: the picture fills the window as the layout
// says, centred with black around it, and stays sharp: a whole factor shows every pixel as a
// square, another one blends only where two of the picture's pixels meet.
#include <gtest/gtest.h>
#include <ostream>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "host_kit/palette.h"
#include "hosts/window/screen_layout.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::Picture;

const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", 100);

Rgb source(const Screen& s, int x, int y) {
    x = std::clamp(x, 0, screen_width - 1);
    y = std::clamp(y, 0, screen_height - 1);
    return palette[s.pixels[static_cast<std::size_t>(y) * screen_width + x]];
}

// The first pixel of the window that is not as a sharp picture of the screen shows it, in words;
// empty where every pixel is. Off the frame: black. On it, where the factor is whole: the
// screen's pixel. Otherwise every pixel lies between the colours of the screen's pixels around
// its centre, and one whose centre is well inside a screen pixel (not within 0.3 of its edges)
// is that pixel's colour, unblended.
std::string unsharp(const Picture& p, const Screen& screen) {
    const sdl::ScreenLayout l = sdl::fit_screen(p.width, p.height, sdl::ScaleMode::fill);
    const double fx = static_cast<double>(l.frame.w) / screen_width;
    const double fy = static_cast<double>(l.frame.h) / screen_height;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            const int ox = x - l.frame.x;
            const int oy = y - l.frame.y;
            std::ostringstream where;
            where << "at " << x << ", " << y << ": " << int{got[0]} << " " << int{got[1]} << " "
                  << int{got[2]};
            if (ox < 0 || oy < 0 || ox >= l.frame.w || oy >= l.frame.h) {
                if (got[0] != 0 || got[1] != 0 || got[2] != 0)
                    return where.str() + " off the frame";
                continue;
            }
            const double u = (ox + 0.5) / fx;
            const double v = (oy + 0.5) / fy;
            const int sx = static_cast<int>(u);
            const int sy = static_cast<int>(v);
            if (!l.filtered) {
                const Rgb want = source(screen, sx, sy);
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b)
                    return where.str() + " not the screen's pixel";
                continue;
            }
            const bool inside_x = u - sx >= 0.3 && u - sx <= 0.7;
            const bool inside_y = v - sy >= 0.3 && v - sy <= 0.7;
            if (inside_x && inside_y) {
                const Rgb want = source(screen, sx, sy);
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b)
                    return where.str() + " blended inside a pixel";
                continue;
            }
            // Between the colours of the 2 × 2 screen pixels nearest the centre.
            const int x0 = static_cast<int>(std::floor(u - 0.5));
            const int y0 = static_cast<int>(std::floor(v - 0.5));
            for (int c = 0; c < 3; ++c) {
                int low = 255;
                int high = 0;
                for (const int nx : {x0, x0 + 1}) {
                    for (const int ny : {y0, y0 + 1}) {
                        const Rgb n = source(screen, nx, ny);
                        const int value = c == 0 ? n.r : c == 1 ? n.g : n.b;
                        low = std::min(low, value);
                        high = std::max(high, value);
                    }
                }
                if (got[c] < low - 1 || got[c] > high + 1)
                    return where.str() + " not between its neighbours";
            }
        }
    }
    return "";
}

struct FillCase {
    const char* name;
    int width, height;
};

// CTest lists each case by its name.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FilledWindow : public ::testing::TestWithParam<FillCase> {};

TEST_P(FilledWindow, SharpAndCentred) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
    const FillCase& c = GetParam();
    test::VirtualDisplay x(2000, 1500);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    Display* connection = XOpenDisplay(x.name().c_str());  // keeps the server from resetting
    ASSERT_NE(connection, nullptr);
    Screen screen;
    {
        GameDir sim_dir;
        sim_dir.write("pelzak.ini", settings);
        screen = sim::run_sim("key Down\n").screen;
    }
    {
        GameDir dir;
        dir.write("pelzak.ini", settings);
        test::GameProcess game(PELZAK_BINARY, dir.path(), x.name(),
                               {"--window", "--no-sound", "--scale-mode", "fill"});
        const std::string window = test::game_window(x);
        ASSERT_FALSE(window.empty()) << "no window; the program said: " << game.errors();
        ASSERT_EQ(x.run("xdotool mousemove 0 0"), 0);
        ASSERT_EQ(x.run("xdotool windowsize --sync " + window + " " + std::to_string(c.width) +
                        " " + std::to_string(c.height)),
                  0);
        ASSERT_EQ(x.run("xdotool key --window " + window + " Down"), 0);
        // Looked at again each time the window says it waits, until it is sharp or the
        // program has ended.
        std::string fault = "no picture";
        test::wait_for(
            game,
            [&] {
                if (game.wait_exit(0)) return true;
                Picture p;
                if (!test::grab_window(x, window, dir.path() + "/window.ppm", p)) return false;
                fault = p.width == c.width && p.height == c.height
                            ? unsharp(p, screen)
                            : "a window of " + std::to_string(p.width) + " x " +
                                  std::to_string(p.height);
                return fault.empty();
            },
            10'000);
        EXPECT_EQ(fault, "");
        ASSERT_TRUE(test::request_close(x, window));
        EXPECT_EQ(game.wait_exit(10'000), 0);
        // The mode is remembered for the next start.
        EXPECT_NE(dir.read("config/pelzak/window.conf").find("scale-mode=fill\n"),
                  std::string::npos)
            << dir.read("config/pelzak/window.conf");
    }
    XCloseDisplay(connection);
}

const FillCase fill_cases[] = {
    {"WholeFactor", 1280, 960},              // 2: squares, no blend
    {"BetweenOneAndTwo", 1000, 700},         // 1.46 drawn at 2 and filtered down
    {"WideBetweenTwoAndThree", 1550, 1120},  // 2.33 drawn at 3, borders left and right
};

INSTANTIATE_TEST_SUITE_P(Table, FilledWindow, ::testing::ValuesIn(fill_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
