// The real pelzak under a window manager with title bars (openbox in Xvfb): the next start
// shows the window where the last one left it, to the pixel, start after start; a remembered
// size or place that no display can show is pulled onto the display.
#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <X11/Xlib.h>

#include "support/game_dir.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::GameProcess;
using test::VirtualDisplay;

constexpr int desktop_width = 1920;
constexpr int desktop_height = 1080;

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// The value after "label" in xwininfo's lines.
int field(const std::string& info, const std::string& label) {
    const std::size_t at = info.find(label);
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + label.size()));
}

class UnderAWindowManager : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        if (std::system("command -v openbox >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "openbox is not installed";
        x_ = std::make_unique<VirtualDisplay>(desktop_width, desktop_height);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        // An X server resets when its last client leaves, and refuses connections meanwhile:
        // this one stays, so that openbox never meets a reset left by a short xprop.
        connection_ = XOpenDisplay(x_->name().c_str());
        ASSERT_NE(connection_, nullptr);
        dir_ = std::make_unique<GameDir>();
        ASSERT_TRUE(start_manager()) << "openbox did not start: " << dir_->read("openbox.txt");
        dir_->write("pelzak.ini", test::settings_bytes("Tak", 5, 3, "", 0));
    }

    // Starts openbox; true once it lists its clients on the root window. What it says goes to
    // openbox.txt in the game folder, for the failure's message.
    bool start_manager() {
        const std::string notes = dir_->path() + "/openbox.txt";
        manager_ = fork();
        if (manager_ == 0) {
            setenv("DISPLAY", x_->name().c_str(), 1);
            // Its own config and cache: managers of other tests' displays start beside it.
            const std::string home = dir_->path() + "/openbox-home";
            std::filesystem::create_directories(home);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
            setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
            const int out = open(notes.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Each change of the root window's properties wakes the wait; the manager's own check
        // is one of them.
        const Window root_window = DefaultRootWindow(connection_);
        XSelectInput(connection_, root_window, PropertyChangeMask);
        XSync(connection_, False);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        pollfd events{ConnectionNumber(connection_), POLLIN, 0};
        for (;;) {
            while (XPending(connection_) > 0) {
                XEvent e;
                XNextEvent(connection_, &e);
            }
            // The manager names itself first and lists its clients last, once it manages
            // windows: a window mapped between the two may be left alone.
            std::string root;
            x_->run("xprop -root _NET_CLIENT_LIST", &root);
            if (root.find("window id") != std::string::npos) {
                XSelectInput(connection_, root_window, NoEventMask);
                return true;
            }
            int status = 0;
            if (waitpid(manager_, &status, WNOHANG) == manager_) {
                manager_ = -1;
                dir_->write("openbox.txt", dir_->read("openbox.txt") + "\n(ended with status " +
                                               std::to_string(status) + ")");
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                give_up - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            // The manager's end wakes nobody: a second at most goes by before it is seen.
            poll(&events, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 1'000)));
        }
    }

    void TearDown() override {
        game_.reset();
        if (manager_ > 0) {
            kill(manager_, SIGTERM);
            waitpid(manager_, nullptr, 0);
        }
        dir_.reset();
        if (connection_ != nullptr) XCloseDisplay(connection_);
        x_.reset();
    }

    // Starts the program and waits until its window shows the menu, which waits for a key.
    void start(const std::vector<std::string>& arguments = {"--window"}) {
        game_ = std::make_unique<GameProcess>(PELZAK_BINARY, dir_->path(), x_->name(), arguments);
        window_ = test::game_window(*x_);
        if (window_.empty()) {
            std::string tree;
            x_->run("xwininfo -root -tree", &tree);
            FAIL() << "no window; the program said: " << game_->errors() << "\nthe windows:\n"
                   << tree;
        }
        ASSERT_TRUE(game_->wait_ready(10'000)) << "the menu did not wait for a key";
        test::Picture p;
        ASSERT_TRUE(test::grab_window(*x_, window_, dir_->path() + "/window.ppm", p) &&
                    std::any_of(p.rgb.begin(), p.rgb.end(), [](std::uint8_t c) { return c != 0; }))
            << "the window shows nothing";
    }

    // The client area on the screen, as the X server has it.
    Geometry client() const {
        std::string info;
        x_->run("xwininfo -id " + window_, &info);
        return Geometry{field(info, "Absolute upper-left X:"),
                        field(info, "Absolute upper-left Y:"), field(info, "Width:"),
                        field(info, "Height:")};
    }

    void end() {
        ASSERT_EQ(x_->run("xdotool windowactivate --sync " + window_ + " key Escape"), 0);
        ASSERT_EQ(game_->wait_exit(10'000), 0) << game_->errors();
    }

    std::unique_ptr<VirtualDisplay> x_;
    Display* connection_ = nullptr;
    pid_t manager_ = -1;
    std::unique_ptr<GameDir> dir_;
    std::unique_ptr<GameProcess> game_;
    std::string window_;
};

// Moved by the player, the window comes back at the very place of its client area, five starts
// in a row: the frame's title bar does not push it down start after start.
TEST_F(UnderAWindowManager, TheWindowStartsWhereItWasLeft) {
    start();
    ASSERT_EQ(x_->run("xdotool windowmove --sync " + window_ + " 200 100"), 0);
    const Geometry left = client();
    ASSERT_GT(left.y, 0);
    end();
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        start();
        const Geometry now = client();
        EXPECT_EQ(now.x, left.x);
        EXPECT_EQ(now.y, left.y);
        EXPECT_EQ(now.width, left.width);
        EXPECT_EQ(now.height, left.height);
        end();
    }
}

struct KeptCase {
    const char* name;
    const char* conf;
    std::vector<std::string> arguments;
    Geometry expected;  // 0 where any value will do, as long as the window is on the screen
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class KeptPlaces : public UnderAWindowManager, public ::testing::WithParamInterface<KeptCase> {};

// A remembered size the display cannot give and a place off every display: the window starts
// whole on the display, at a whole factor that fits.
TEST_P(KeptPlaces, ArePulledOntoTheDisplay) {
    std::filesystem::create_directories(dir_->path() + "/config/pelzak");
    dir_->write("config/pelzak/window.conf", GetParam().conf);
    start(GetParam().arguments);
    const Geometry g = client();
    const Geometry& want = GetParam().expected;
    EXPECT_EQ(g.width, want.width);
    EXPECT_EQ(g.height, want.height);
    if (want.x != 0) {
        EXPECT_EQ(g.x, want.x);
    }
    if (want.y != 0) {
        EXPECT_EQ(g.y, want.y);
    }
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, desktop_width);
    EXPECT_LE(g.y + g.height, desktop_height);
    end();
}

INSTANTIATE_TEST_SUITE_P(Window, KeptPlaces,
                         ::testing::Values(KeptCase{"size_beyond_the_display",
                                                    "width=32768\nheight=32768\n",
                                                    {"--window"},
                                                    {0, 0, 1280, 960}},
                                           KeptCase{"place_beyond_the_display",
                                                    "width=800\nheight=600\nx=5000\ny=4000\n",
                                                    {"--window"},
                                                    {desktop_width - 800, desktop_height - 600, 800,
                                                     600}},
                                           KeptCase{"bottom_below_the_display",
                                                    "width=640\nheight=480\nx=100\ny=250\n",
                                                    {"--window", "--scale", "2"},
                                                    {100, desktop_height - 960, 1280, 960}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
