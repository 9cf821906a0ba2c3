// How the real window ends when asked from outside: a broken pipe is no reason to end, and a
// program asked to end (a signal, the close button) shows no box that waits for a click, even
// when its last save fails; the message goes to standard error and the status tells.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "host_kit/palette.h"
#include "support/game_dir.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;

constexpr int scale = 2;  // a 1600 × 1200 desktop gives a window of twice 640 × 480

class WindowEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<test::VirtualDisplay>(1600, 1200);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        dir_.write("pelzak.ini", settings_);
    }

    void start() {
        game_ = std::make_unique<test::GameProcess>(PELZAK_BINARY, dir_.path(), x_->name(),
                                                    std::vector<std::string>{},
                                                    std::vector<std::string>{"LC_ALL=C"});
        window_ = test::game_window(*x_);
        ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
        ASSERT_EQ(x_->run("xdotool windowfocus --sync " + window_), 0);
        // The pointer off the window: the options dialog follows a pointer over its rows.
        ASSERT_EQ(x_->run("xdotool mousemove 0 0"), 0);
    }

    // Waits until the window shows what the simulator shows after script.
    void expect_screen(const std::string& script) {
        Screen want;
        {
            GameDir sim_dir;
            sim_dir.write("pelzak.ini", settings_);
            want = sim::run_sim(script).screen;
        }
        if (!test::wait_for(
                *game_,
                [&] {
                    test::Picture p;
                    return test::grab_window(*x_, window_, dir_.path() + "/window.ppm", p) &&
                           same(p, want);
                },
                10'000))
            ADD_FAILURE() << "the window never showed the simulator's screen for:\n" << script;
    }

    static bool same(const test::Picture& p, const Screen& screen) {
        if (p.width != screen_width * scale || p.height != screen_height * scale) return false;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const Rgb want = palette[screen.pixels[(y / scale) * screen_width + x / scale]];
                const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b) return false;
            }
        }
        return true;
    }

    const std::string settings_ = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    GameDir dir_;
    std::unique_ptr<test::VirtualDisplay> x_;
    std::unique_ptr<test::GameProcess> game_;
    std::string window_;
};

// A signal of a broken pipe goes by; the SIGTERM sent after it ends the program as ever. Were
// the pipe's signal taken with its default action, the program would end by it first.
TEST_F(WindowEnd, BrokenPipeIsNoEnd) {
    start();
    expect_screen("");
    kill(game_->pid(), SIGPIPE);
    kill(game_->pid(), SIGTERM);
    EXPECT_EQ(game_->wait_exit(10'000), 0);
    EXPECT_EQ(game_->errors(), "");
}

// In the options with a read-only settings file, a request to end saves, fails, and ends with
// the run-time error's status at once: no box waits for a player who asked the program to end.
TEST_F(WindowEnd, FailedSaveAfterARequestToEndShowsNoBox) {
    chmod((dir_.path() + "/pelzak.ini").c_str(), 0444);
    start();
    expect_screen("");
    ASSERT_EQ(x_->run("xdotool key --delay 40 Down Return Down Right"), 0);
    expect_screen("key Down Enter Down Right\nwait 500\n");
    kill(game_->pid(), SIGTERM);
    EXPECT_EQ(game_->wait_exit(10'000), 5) << game_->errors();
    EXPECT_NE(game_->errors().find("run-time error 5"), std::string::npos) << game_->errors();
    EXPECT_EQ(dir_.read("pelzak.ini"), settings_);
}

}  // namespace
}  // namespace pelzak
