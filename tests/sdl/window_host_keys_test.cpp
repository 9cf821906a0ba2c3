// The real pelzak's own keys under Xvfb: F12 writes the simulator's PNG of the same screen into
// the pictures folder that user-dirs.dirs names, and the program never sees the key; F8, F9 and
// F10 leave the sound's setting in window.conf for the next start.
#include <dirent.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_kit/palette.h"
#include "hosts/sim/png_file.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", 100);

std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return names;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(d);
    return names;
}

class HostKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<test::VirtualDisplay>(1600, 1200);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        connection_ = XOpenDisplay(x_->name().c_str());
        ASSERT_NE(connection_, nullptr);
        dir_.write("pelzak.ini", settings);
        std::filesystem::create_directories(dir_.path() + "/config/pelzak");
    }
    void TearDown() override {
        game_.reset();
        if (connection_ != nullptr) XCloseDisplay(connection_);
    }

    void start() {
        game_ = std::make_unique<test::GameProcess>(PELZAK_BINARY, dir_.path(), x_->name(),
                                                    std::vector<std::string>{"--window", "-s1"});
        window_ = test::game_window(*x_);
        ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
    }
    void keys(const std::string& names) {
        ASSERT_EQ(x_->run("xdotool key --delay 50 --window " + window_ + " " + names), 0);
    }
    void close() {
        ASSERT_TRUE(test::request_close(*x_, window_));
        EXPECT_EQ(game_->wait_exit(10'000), 0);
    }

    std::unique_ptr<test::VirtualDisplay> x_;
    Display* connection_ = nullptr;
    GameDir dir_;
    std::unique_ptr<test::GameProcess> game_;
    std::string window_;
};

// The finished pictures in the folder: a write in progress has a temporary name.
std::vector<std::string> pictures_in(const std::string& folder) {
    std::vector<std::string> names = files_in(folder);
    std::erase_if(names, [](const std::string& n) { return !n.ends_with(".png"); });
    return names;
}

// Whether the window (at 1 ×, 640 × 480) shows the screen.
bool shows(const test::Picture& p, const Screen& screen) {
    if (p.width != screen_width || p.height != screen_height) return false;
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) {
        const Rgb want = palette[screen.pixels[i]];
        if (p.rgb[i * 3] != want.r || p.rgb[i * 3 + 1] != want.g || p.rgb[i * 3 + 2] != want.b)
            return false;
    }
    return true;
}

TEST_F(HostKeys, F12SavesTheSimulatorsPictureOfTheScreen) {
    Screen shot;
    Screen after;
    std::string sim_png;
    {
        GameDir sim_dir;
        sim_dir.write("pelzak.ini", settings);
        shot = sim::run_sim("key Down\n").screen;
        after = sim::run_sim("key Down\nkey Up\n").screen;
        ASSERT_TRUE(sim::write_screen_png(sim_dir.path() + "/sim.png", shot));
        sim_png = sim_dir.read("sim.png");
    }
    ASSERT_NE(shot.pixels, after.pixels);

    const std::string pictures = dir_.path() + "/Obrazy";
    dir_.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + pictures + "\"\n");
    start();
    ASSERT_EQ(x_->run("xdotool mousemove 0 0"), 0);
    keys("Down");
    // F12 once the window shows what Down led to.
    // Whether the window comes to show this screen, looked at each time it waits.
    const auto window_shows = [&](const auto& screen) {
        return test::wait_for(
            *game_,
            [&] {
                test::Picture p;
                return test::grab_window(*x_, window_, dir_.path() + "/window.ppm", p) &&
                       shows(p, screen);
            },
            10'000);
    };
    ASSERT_TRUE(window_shows(shot)) << game_->errors();
    keys("F12");
    std::vector<std::string> saved;
    test::wait_for(
        *game_,
        [&] {
            saved = pictures_in(pictures + "/Pelzak");
            return !saved.empty();
        },
        10'000);
    ASSERT_EQ(saved.size(), 1u) << game_->errors();
    EXPECT_TRUE(saved[0].starts_with("pelzak-") && saved[0].ends_with(".png")) << saved[0];
    const std::string png = dir_.read("Obrazy/Pelzak/" + saved[0]);
    EXPECT_TRUE(png == sim_png) << "the window's PNG (" << png.size()
                                << " bytes) is not the simulator's (" << sim_png.size() << ")";
    EXPECT_EQ(files_in(pictures + "/Pelzak").size(), 1u) << "a temporary file was left";
    // The game never saw F12: Up after it takes the frame back to the first row.
    keys("Up");
    EXPECT_TRUE(window_shows(after)) << "the window does not show the menu after Down, F12 and Up";
    close();
}

TEST_F(HostKeys, SoundKeysAreKeptInWindowConf) {
    dir_.write("config/pelzak/window.conf", "volume=40\nsound=yes\n");
    start();
    keys("F10 F10 F9 F8");
    close();
    const std::string conf = dir_.read("config/pelzak/window.conf");
    EXPECT_NE(conf.find("\nvolume=50\n"), std::string::npos) << conf;
    EXPECT_NE(conf.find("\nsound=no\n"), std::string::npos) << conf;

    // Started muted, F8 turns the sound on again.
    start();
    keys("F8");
    close();
    EXPECT_NE(dir_.read("config/pelzak/window.conf").find("\nsound=yes\n"), std::string::npos);
}

}  // namespace
}  // namespace pelzak
