// The real pelzak under resizes where nothing holds the window's minimum size (Xvfb without a
// window manager): every size shows the picture as the layout places it, cut off where the
// window is smaller, and no storm of resizes, keys, clicks, full-screen switches and focus
// changes ends the program with an X error.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include <X11/Xlib.h>

#include "host_kit/palette.h"
#include "hosts/window/screen_layout.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::GameProcess;
using test::Picture;
using test::VirtualDisplay;

// Level 1: a game's snake lives for some 13 s, drawing every 450 ms.
const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", 100);

// The simulator's screen for this input, in a folder of its own with the same settings.
Screen simulated(const std::string& script) {
    GameDir dir;
    dir.write("pelzak.ini", settings);
    return sim::run_sim(script).screen;
}

// Pixels of the picture that differ from the screen as a window of the picture's size shows it:
// scaled and placed by the layout, black around it, cut off at the window's edges.
int differences(const Picture& p, const Screen& screen) {
    const sdl::ScreenLayout l = sdl::fit_screen(p.width, p.height);
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const int sx = x - l.frame.x;
            const int sy = y - l.frame.y;
            const bool on_frame = sx >= 0 && sy >= 0 && sx < l.frame.w && sy < l.frame.h;
            const Rgb want =
                on_frame ? palette[screen.pixels[(sy / l.scale) * screen_width + sx / l.scale]]
                         : Rgb{0, 0, 0};
            const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++count;
        }
    }
    return count;
}

class Resizes : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<VirtualDisplay>(1600, 1200);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        // An X server resets when its last client leaves, and refuses connections meanwhile:
        // this one stays for the test.
        connection_ = XOpenDisplay(x_->name().c_str());
        ASSERT_NE(connection_, nullptr);
        dir_ = std::make_unique<GameDir>();
        dir_->write("pelzak.ini", settings);
    }

    void start() {
        game_ = std::make_unique<GameProcess>(PELZAK_BINARY, dir_->path(), x_->name(),
                                              std::vector<std::string>{"--window", "--no-sound"});
        window_ = test::game_window(*x_);
        ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
        ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
        // The X pointer off the window, above and left of it: no arrow in the pictures.
        ASSERT_EQ(x_->run("xdotool mousemove 0 0"), 0);
    }

    bool alive() { return !game_->wait_exit(0).has_value(); }

    // Waits until the window shows this screen as its size places it; the last count of
    // differing pixels (0: shown).
    int wait_for(const Screen& screen) {
        int count = -1;
        test::wait_for(
            *game_,
            [&] {
                Picture p;
                if (test::grab_window(*x_, window_, dir_->path() + "/window.ppm", p))
                    count = differences(p, screen);
                return count == 0 || !alive();
            },
            10'000);
        return count;
    }

    // Waits until the window's picture changes from what it shows now: the program has drawn
    // since (a running game draws every turn).
    bool drawn_again() {
        Picture before;
        const std::string scratch = dir_->path() + "/window.ppm";
        if (!test::grab_window(*x_, window_, scratch, before)) return false;
        bool changed = false;
        test::wait_for(
            *game_,
            [&] {
                Picture now;
                changed = test::grab_window(*x_, window_, scratch, now) && now.rgb != before.rgb;
                return changed || !alive();
            },
            10'000);
        return changed;
    }

    void TearDown() override {
        game_.reset();
        dir_.reset();
        if (connection_ != nullptr) XCloseDisplay(connection_);
        x_.reset();
    }

    std::unique_ptr<VirtualDisplay> x_;
    Display* connection_ = nullptr;
    std::unique_ptr<GameDir> dir_;
    std::unique_ptr<GameProcess> game_;
    std::string window_;
};

// A game, then six shrinks, each below the last, down to windows much smaller than the picture
// (nothing holds the window's minimum size): the program lives on, the window goes on showing the
// game as it runs, at its first size again too, and the program ends as asked.
TEST_F(Resizes, ShrinkingBelowThePictureDuringAGameKeepsTheWindowDrawing) {
    start();
    ASSERT_EQ(wait_for(simulated("")), 0);
    ASSERT_EQ(x_->run("xdotool key Return"), 0);
    for (int i = 1; i <= 6; ++i) {
        const std::string size =
            std::to_string(1400 - i * 200) + " " + std::to_string(1000 - i * 150);
        SCOPED_TRACE("window " + size);
        ASSERT_EQ(x_->run("xdotool windowsize --sync " + window_ + " " + size), 0);
        // Where the whole board shows, the snake's steps show; a smaller window may show none,
        // and the next shrink follows at once.
        if (i <= 3) {
            EXPECT_TRUE(drawn_again()) << game_->errors();
        }
        ASSERT_TRUE(alive()) << game_->errors();
    }
    ASSERT_EQ(x_->run("xdotool windowsize --sync " + window_ + " 1280 960"), 0);
    EXPECT_TRUE(drawn_again()) << "the game stopped drawing";
    ASSERT_TRUE(test::request_close(*x_, window_));
    EXPECT_EQ(game_->wait_exit(10'000), 0);
    EXPECT_EQ(game_->errors(), "");
}

// A seeded storm of what a player (or a tiling window manager) may do at once: keys, clicks,
// resizes to any size, full-screen switches and focus changes, with no pause between them.
// Wherever the storm leads, the program ends only by its own rule (status 0, nothing on
// standard error), never by an X error, and at the end it still answers the close button.
TEST_F(Resizes, AStormOfInputNeverEndsTheProgramWithAnError) {
    const std::string other = test::other_window(*x_);
    ASSERT_FALSE(other.empty()) << "no other window";
    start();
    ASSERT_EQ(wait_for(simulated("")), 0);

    // PELZAK_STORM_SEED gives another storm, for longer trials by hand.
    const char* seed_text = std::getenv("PELZAK_STORM_SEED");
    const unsigned seed = seed_text != nullptr ? std::stoul(seed_text) : 20270101U;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const char* keys[] = {"Up", "Down", "Left",       "Right",     "Return", "space",
                          "a",  "F11",  "alt+Return", "BackSpace", "Tab",    "KP_4"};
    int restarts = 0;
    for (int step = 0; step < 150; ++step) {
        if (const std::optional<int> status = game_->wait_exit(0)) {
            // A key or click chose the menu's end: the program ended by its own rule.
            ASSERT_EQ(*status, 0) << "at step " << step << ": " << game_->errors();
            ASSERT_EQ(game_->errors(), "") << "at step " << step;
            ASSERT_LT(++restarts, 10);
            start();
        }
        std::string action;
        switch (pick(0, 5)) {
            case 0:
            case 1:
                action = std::string("key --window ") + window_ + " " +
                         keys[pick(0, static_cast<int>(std::size(keys)) - 1)];
                break;
            case 2:
                action = "mousemove --window " + window_ + " " + std::to_string(pick(0, 1300)) +
                         " " + std::to_string(pick(0, 1000)) + " click " +
                         (pick(0, 1) == 0 ? "1" : "3");
                break;
            case 3:
                action = "windowsize " + window_ + " " + std::to_string(pick(60, 1600)) + " " +
                         std::to_string(pick(40, 1200));
                break;
            case 4:
                action = "key --window " + window_ + (pick(0, 1) == 0 ? " F11" : " alt+Return");
                break;
            default:
                action = "windowfocus " + other + " windowfocus " + window_;
                break;
        }
        // xdotool fails for a window that has just gone: the next step sees why.
        x_->run("xdotool " + action);
    }
    ASSERT_TRUE(test::request_close(*x_, window_));
    const std::optional<int> status = game_->wait_exit(20'000);
    EXPECT_EQ(status, 0) << game_->errors();
    EXPECT_EQ(game_->errors(), "");
}

}  // namespace
}  // namespace pelzak
