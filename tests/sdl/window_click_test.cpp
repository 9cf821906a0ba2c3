// Clicks with no hold in the real window: xdotool's click sends the press and the release at
// once, and the program must still see the button down, then up, as with a held click.
#include <gtest/gtest.h>

#include <string>

#include "host_kit/palette.h"
#include "support/game_dir.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::GameProcess;
using test::VirtualDisplay;

// On a 1600 × 1200 desktop the window is 1280 × 960: the surface pixel (sx, sy) is the window's
// 2 × 2 square at (2 sx, 2 sy).
constexpr int desktop_width = 1600;
constexpr int desktop_height = 1200;

// "5. Koniec": the menu row that ends the program with status 0.
constexpr int end_row_x = 560;
constexpr int end_row_y = 222;

// Waits until the window shows the menu: the first row's red highlight at its corner.
bool menu_shown(const VirtualDisplay& x, GameProcess& game, const std::string& window,
                const std::string& scratch) {
    return test::wait_for(
        game,
        [&] {
            test::Picture p;
            if (!test::grab_window(x, window, scratch, p) || p.width != 2 * 640) return false;
            const std::uint8_t* corner =
                &p.rgb[(static_cast<std::size_t>(2 * 135) * p.width + 2 * 510) * 3];
            const Rgb red = palette[4];
            return corner[0] == red.r && corner[1] == red.g && corner[2] == red.b;
        },
        10'000);
}

TEST(WindowClick, AClickWithNoHoldChoosesTheMenuRowEveryTime) {
    if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
    VirtualDisplay x(desktop_width, desktop_height);
    ASSERT_TRUE(x.running()) << "Xvfb did not start";
    test::FakeInput input(x);
    ASSERT_TRUE(input.ready()) << "no XTest";
    int chosen = 0;
    constexpr int tries = 5;
    for (int i = 0; i < tries; ++i) {
        GameDir dir;
        dir.write("pelzak.ini", test::settings_bytes("Tak", 5, 3, "", 0));
        // The X pointer off the window (the last try left it on the row), so that the menu
        // starts on its first row.
        ASSERT_EQ(x.run("xdotool mousemove " + std::to_string(desktop_width - 1) + " " +
                        std::to_string(desktop_height - 1)),
                  0);
        GameProcess game(PELZAK_BINARY, dir.path(), x.name());
        const std::string window = test::game_window(x);
        ASSERT_FALSE(window.empty()) << "no window; the program said: " << game.errors();
        ASSERT_TRUE(menu_shown(x, game, window, dir.path() + "/window.ppm")) << "no menu";
        input.move(window, 2 * end_row_x + 1, 2 * end_row_y + 1);
        ASSERT_EQ(x.run("xdotool click 1"), 0);
        if (game.wait_exit(10'000) == 0) ++chosen;
    }
    EXPECT_EQ(chosen, tries);
}

}  // namespace
}  // namespace pelzak
