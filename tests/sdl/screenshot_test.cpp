// The screenshot key's file: the simulator's own PNG for the same screen, in the player's
// pictures folder as xdg-user-dirs names it, never over an earlier picture.
#include "hosts/window/screenshot.h"

#include <gtest/gtest.h>
#include <ostream>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_kit/palette.h"
#include "host_kit/screen_png.h"
#include "hosts/sim/png_file.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak::sdl {
namespace {

// Compares the PNG bytes made for the window's screenshot key with those the simulator writes for
// the same Screen, then checks where a picture is saved. The fixture's directory holds the files:
// sim_png writes the simulator's picture there and reads it back as the reference. Saving is
// tested with a fixed time, so file names are known in advance. The folder's name is tested apart
// from saving, with a fake environment that points at a user-dirs.dirs written for each case.
class Screenshot : public ::testing::Test {
  protected:
    test::GameDir dir;

    std::string sim_png(const Screen& screen) const {
        const std::string path = dir.path() + "/sim.png";
        EXPECT_TRUE(sim::write_screen_png(path, screen));
        return dir.read("sim.png");
    }
};

TEST_F(Screenshot, MainMenuGivesTheSimulatorsBytes) {
    const sim::SimRun run = sim::run_sim("key Down\nkey Down\nwait 500\n");
    ASSERT_TRUE(run.screen.graphics_on);
    const std::string png = screen_png(run.screen);
    // Without this, two empty results would compare equal and the test would pass with no picture
    // at all.
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(png, sim_png(run.screen));
}

TEST_F(Screenshot, EveryColourInThePaletteAndNoPointer) {
    Screen screen;
    screen.graphics_on = true;
    // Blocks of 40 by 30 pixels, each one colour on from its left and upper neighbour, modulo 16:
    // x = 100, y = 65 gives 2 + 2 = 4.
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x)
            screen.pixels[static_cast<std::size_t>(y) * screen_width + x] =
                static_cast<std::uint8_t>((x / 40 + y / 30) % 16);
    }
    screen.pointer_visible = true;  // a picture never shows the pointer
    screen.pointer_x = 100;
    screen.pointer_y = 100;
    const std::string png = screen_png(screen);
    EXPECT_EQ(png, sim_png(screen));

    dir.write("shot.png", png);
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(sim::read_png_rgb(dir.path() + "/shot.png", rgb));
    // The loops below index rgb by pixel, so a wrong size has to stop the test here.
    ASSERT_EQ(rgb.size(), std::size_t{screen_width} * screen_height * 3);
    // Steps of 7 and 13 are smaller than a block, so each block is sampled, at shifting places
    // within it.
    for (int y = 0; y < screen_height; y += 7) {
        for (int x = 0; x < screen_width; x += 13) {
            const std::size_t at = (static_cast<std::size_t>(y) * screen_width + x) * 3;
            const Rgb want = palette[(x / 40 + y / 30) % 16];
            ASSERT_EQ((std::vector<int>{rgb[at], rgb[at + 1], rgb[at + 2]}),
                      (std::vector<int>{want.r, want.g, want.b}))
                << "at " << x << ", " << y;
        }
    }
}

TEST_F(Screenshot, SavedUnderTheTimeAndNeverOverAnEarlierOne) {
    Screen screen;
    screen.graphics_on = true;
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 127 and 0 give 2027-01 in the file
    // name.
    t.tm_year = 127;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    // Nothing here makes this folder first; save_screenshot has to.
    const std::string folder = dir.path() + "/Pictures/Pelzak";
    const SavedScreenshot first = save_screenshot(screen, folder, t);
    // The same second again: the name is taken, so the second picture gets "-2" before its
    // extension.
    const SavedScreenshot second = save_screenshot(screen, folder, t);
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.path, folder + "/pelzak-2027-01-02-090507.png");
    EXPECT_EQ(second.path, folder + "/pelzak-2027-01-02-090507-2.png");
    EXPECT_EQ(dir.read("Pictures/Pelzak/pelzak-2027-01-02-090507-2.png"), screen_png(screen));
}

TEST_F(Screenshot, AFolderThatCannotBeMadeIsSaid) {
    // A plain file stands where a folder is needed, so the folder can't be made below it; the
    // failure comes back in error.
    dir.write("file", "x");
    const SavedScreenshot saved = save_screenshot(Screen{}, dir.path() + "/file/Pelzak", std::tm{});
    EXPECT_NE(saved.error, "");
}

// Where the picture goes: the pictures folder from user-dirs.dirs as xdg-user-dirs writes it.
struct FolderCase {
    const char* name;
    const char* user_dirs;  // nullptr: no such file
    const char* folder;     // under the fake home
};

// With $HOME as /home: a trailing slash is not doubled, so "/media/pics/" gives
// /media/pics/Pelzak, and an escaped quote loses its backslash. A value that is relative, unquoted
// or commented out counts as none, and the folder falls back to Pictures under the home.
const FolderCase folder_cases[] = {
    {"NoFile", nullptr, "/home/Pictures/Pelzak"},
    {"HomeRelative",
     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
     "XDG_PICTURES_DIR=\"$HOME/Obrazy\"\n",
     "/home/Obrazy/Pelzak"},
    {"Absolute", "XDG_PICTURES_DIR=\"/media/pics/\"\n", "/media/pics/Pelzak"},
    {"EscapedQuote", "XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/My \"Pics\"/Pelzak"},
    {"RelativeIgnored", "XDG_PICTURES_DIR=\"Pictures2\"\n", "/home/Pictures/Pelzak"},
    {"UnquotedIgnored", "XDG_PICTURES_DIR=$HOME/Elsewhere\n", "/home/Pictures/Pelzak"},
    {"CommentedOut", "# XDG_PICTURES_DIR=\"$HOME/Old\"\n", "/home/Pictures/Pelzak"},
};

// CTest lists each case by its name.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotFolder : public ::testing::TestWithParam<FolderCase> {};

// fake_env is a plain function with no state of its own, so the test leaves its answers in these
// two strings. They must be set before the call and not changed while a pointer from c_str() is in
// use.
std::string fake_home;
std::string fake_config;
const char* fake_env(const char* name) {
    if (std::string(name) == "HOME") return fake_home.c_str();
    if (std::string(name) == "XDG_CONFIG_HOME") return fake_config.c_str();
    // As getenv does for a variable that isn't set.
    return nullptr;
}

TEST_P(ScreenshotFolder, NamedByUserDirs) {
    const FolderCase& c = GetParam();
    const test::GameDir dir(false);
    fake_config = dir.path();
    // In the NoFile case the directory is left without the file, which must lead to the fallback
    // rather than an error.
    if (c.user_dirs != nullptr) dir.write("user-dirs.dirs", c.user_dirs);
    fake_home = "/home";
    // Only the path's text is compared; this test makes none of the folders it names.
    EXPECT_EQ(screenshot_folder(fake_env), c.folder);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenshotFolder, ::testing::ValuesIn(folder_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::sdl
