// The real window's frames draw only what changed: after every step (the pointer moved over the
// menu, moved off the window, keys with the pointer inside, full screen and back) the window's
// picture is exactly the simulator's screen, with the driver's arrow drawn where the pointer is
// unless the X pointer stands in for it in the arrow's shape, and black around the frame: no
// stale pixel of an old arrow, an old highlight or an old size.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "host_kit/palette.h"
#include "host_kit/pointer_arrow.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

// 1600 × 1200: the window is 1280 × 960, a factor of 2. Full screen keeps the factor 2 with
// borders where a window manager makes the window the desktop's size; without one (as here) X
// leaves the window as it is, and the frame must still sit where the window shows it.
constexpr int desktop_width = 1600;
constexpr int desktop_height = 1200;

struct Step {
    std::string what;
    std::string input;   // "move X Y" (window pixels), "away", or xdotool key names
    std::string script;  // the same for the simulator
    bool pointer_inside = false;
    int pointer_x = 0;  // on the surface
    int pointer_y = 0;
    // The X pointer in the arrow's shape stands in for the drawn arrow: the whole arrow is on
    // the surface. Otherwise the arrow is drawn, and the X pointer over the window shows nothing.
    bool system_pointer = false;
};

// The colour the window must show at a window pixel: black outside the frame, the arrow's own
// where it covers the surface, the simulator's screen elsewhere.
Rgb expected_at(const Screen& screen, const Step& s, int wx, int wy, int frame_x, int frame_y,
                int scale) {
    const int sx = (wx - frame_x) / scale;
    const int sy = (wy - frame_y) / scale;
    if (wx < frame_x || wy < frame_y || sx >= screen_width || sy >= screen_height)
        return palette[0];
    if (s.pointer_inside && !s.system_pointer && sx >= s.pointer_x &&
        sx < s.pointer_x + arrow_size && sy >= s.pointer_y && sy < s.pointer_y + arrow_size) {
        const ArrowPixel a = arrow_pixels()[static_cast<std::size_t>(
            (sy - s.pointer_y) * arrow_size + (sx - s.pointer_x))];
        if (a == ArrowPixel::black) return palette[0];
        if (a == ArrowPixel::white) return palette[15];
    }
    return palette[screen.pixels[static_cast<std::size_t>(sy) * screen_width + sx]];
}

int differences(const test::Picture& p, const Screen& screen, const Step& s, std::string& where) {
    const int width = p.width;
    const int height = p.height;
    const int scale = std::max(1, std::min(width / screen_width, height / screen_height));
    if (width < screen_width * 2 || height < screen_height * 2) {
        where = "the window is " + std::to_string(width) + " x " + std::to_string(height);
        return screen_width * screen_height;
    }
    const int frame_x = (width - screen_width * scale) / 2;
    const int frame_y = (height - screen_height * scale) / 2;
    int count = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb want = expected_at(screen, s, x, y, frame_x, frame_y, scale);
            const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (got[0] == want.r && got[1] == want.g && got[2] == want.b) continue;
            if (count++ == 0)
                where = "first at window (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return count;
}

TEST(WindowFrames, EveryStepShowsTheScreenAndTheArrowWithNothingStale) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
    test::VirtualDisplay x(desktop_width, desktop_height);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    test::FakeInput input(x);
    ASSERT_TRUE(input.ready()) << "no XTest";

    const std::string settings = test::settings_bytes("Tak", 5, 3, "", 0);
    test::GameDir dir;
    dir.write("pelzak.ini", settings);
    test::GameProcess game(PELZAK_BINARY, dir.path(), x.name());
    const std::string window = test::game_window(x);
    ASSERT_FALSE(window.empty()) << "no window; the program said: " << game.errors();
    ASSERT_EQ(x.run("xdotool windowfocus --sync " + window), 0);
    input.move(window, -10, -10);

    // Pointing at a menu row moves the red frame there. Surface (sx, sy) is window
    // (2 sx + 1, 2 sy + 1).
    const Step steps[] = {
        {"the menu, the pointer away", "away", "", false, 0, 0},
        {"onto the fourth row", "move 1081 407", "mouse 540 203\nwait 300\n", true, 540, 203, true},
        {"up to the first row", "move 1081 275", "mouse 540 137\nwait 300\n", true, 540, 137, true},
        {"a small step", "move 1085 279", "mouse 542 139\nwait 300\n", true, 542, 139, true},
        {"beside the rows", "move 1001 341", "mouse 500 170\nwait 300\n", true, 500, 170, true},
        {"near the right edge", "move 1249 341", "mouse 624 170\nwait 300\n", true, 624, 170, true},
        {"the arrow cut at the edge", "move 1251 341", "mouse 625 170\nwait 300\n", true, 625, 170},
        {"back over the rows", "move 1001 341", "mouse 500 170\nwait 300\n", true, 500, 170, true},
        {"to the corner", "move 1279 959", "mouse 639 479\nwait 300\n", true, 639, 479},
        {"keys with the pointer inside", "Down Down", "key Down\nkey Down\nwait 300\n", true, 639,
         479},
        {"off the window", "away", "", false, 639, 479},
        {"full screen", "alt+Return", "", false, 0, 0},
        {"a key in full screen", "Up", "key Up\nwait 300\n", false, 0, 0},
        {"back to the window", "alt+Return", "", false, 0, 0},
        {"the pointer back in", "move 201 201", "mouse 100 100\nwait 300\n", true, 100, 100, true},
    };
    std::string script;
    for (const Step& s : steps) {
        if (s.input == "away") {
            input.move(window, -10, -10);
        } else if (s.input.rfind("move ", 0) == 0) {
            int wx = 0;
            int wy = 0;
            std::sscanf(s.input.c_str(), "move %d %d", &wx, &wy);
            input.move(window, wx, wy);
        } else {
            ASSERT_EQ(x.run("xdotool key --delay 40 " + s.input), 0) << s.input;
        }
        script += s.script;
        const sim::SimRun expected = [&] {
            test::GameDir sim_dir;
            sim_dir.write("pelzak.ini", settings);
            return sim::run_sim(script);
        }();
        const test::PointerLook want_look =
            s.system_pointer ? test::PointerLook::arrow : test::PointerLook::nothing;
        std::string where;
        int count = 0;
        test::PointerLook look = want_look;
        test::wait_for(
            game,
            [&] {
                test::Picture p;
                test::grab_window(x, window, dir.path() + "/window.ppm", p);
                count = differences(p, expected.screen, s, where);
                // Off the window the X pointer is the desktop's.
                if (s.pointer_inside) look = test::pointer_look(test::pointer_image(x), 2);
                return count == 0 && look == want_look;
            },
            10'000);
        EXPECT_EQ(count, 0) << s.what << ": pixels differ, " << where;
        EXPECT_EQ(look, want_look) << s.what << ": the X pointer's image";
    }
    ASSERT_TRUE(test::request_close(x, window));
    EXPECT_EQ(game.wait_exit(10'000), 0);
    EXPECT_EQ(game.errors(), "");
}

}  // namespace
}  // namespace pelzak
