// The real pelzak's replay player under Xvfb: wherever the player holds the run (a pause at 4×,
// a step, a seek), the screenshot key saves the simulator's PNG of the same replay's screen at
// the same hand-over point, and a seek holds at the time it sought; a run played at full speed
// ends as the simulator's does, with its settings file. The window says where it holds on its
// ready line; the test waits on those lines, the pictures' folder and the process's end.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "hosts/sim/png_file.h"
#include "hosts/sim/sim_host.h"
#include "runs/host_wrapper.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"
#include "runs/replay_run.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string replays = PELZAK_REPLAYS;  // tests/golden

Replay read_replay(const std::string& path) {
    auto loaded = read_replay_file(path);
    if (const auto* message = std::get_if<std::string>(&loaded)) {
        ADD_FAILURE() << *message;
        return {};
    }
    return std::get<Replay>(loaded);
}

// The simulator's host under the replay's, stopped at the first call the run makes at a
// hand-over point: the screen and the clock there, and the clock at the next point's first call.
class StopAtHandover final : public HostWrapper {
  public:
    StopAtHandover(Host& inner, std::uint64_t at) : HostWrapper(inner), at_(at) {}

    void follow(const ReplayingHost* replaying) { replaying_ = replaying; }
    void attach(const Screen& screen, pelzak::InputSink& input) override {
        screen_ = &screen;
        HostWrapper::attach(screen, input);
    }
    void poll(bool idle) override {
        look();
        inner_.poll(idle);
    }
    void wait_until(std::int64_t deadline_us) override {
        look();
        inner_.wait_until(deadline_us);
    }

    bool reached = false;
    Screen screen;
    std::int64_t at_us = -1;
    std::int64_t next_us = -1;

  private:
    void look() {
        if (replaying_ == nullptr || screen_ == nullptr) return;
        const std::uint64_t h = replaying_->handover();
        if (!reached && h >= at_) {
            reached = true;
            screen = *screen_;
            at_us = inner_.now_us();
        }
        if (reached && h > at_) {
            next_us = inner_.now_us();
            throw HostStop{0};
        }
    }

    std::uint64_t at_;
    const ReplayingHost* replaying_ = nullptr;
    const Screen* screen_ = nullptr;
};

struct SimPoint {
    std::string png;  // the simulator's PNG of the screen there
    std::int64_t at_us = -1;
    std::int64_t next_us = -1;
};

// The replay on the simulator up to hand-over point at, in a folder of its own.
SimPoint sim_at(const Replay& replay, std::uint64_t at) {
    GameDir dir;
    sim::SimHost host{sim::SimConfig{}};
    StopAtHandover stop(host, at);
    ReplayFiles files;
    files.on_playing = [&stop](const ReplayingHost* r) { stop.follow(r); };
    play_replay(stop, program_main, replay, files);
    SimPoint point;
    EXPECT_TRUE(stop.reached) << "the simulator's run never reached hand-over " << at;
    if (!stop.reached) return point;
    EXPECT_TRUE(sim::write_screen_png(dir.path() + "/at.png", stop.screen));
    point.png = dir.read("at.png");
    point.at_us = stop.at_us;
    // The last point a run holds at goes on to the run's end.
    point.next_us = stop.next_us >= 0 ? stop.next_us : host.now_us();
    return point;
}

// Watches a folder for finished pictures (a write in progress has a temporary name, renamed
// once whole), from its making on.
class PictureWatch {
  public:
    explicit PictureWatch(const std::string& folder)
        : fd_(inotify_init1(IN_CLOEXEC)), folder_(folder) {
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~PictureWatch() {
        if (fd_ >= 0) close(fd_);
    }
    PictureWatch(const PictureWatch&) = delete;
    PictureWatch& operator=(const PictureWatch&) = delete;

    // The name of the next picture to come, within timeout_ms; empty when none came.
    std::string next(int timeout_ms) {
        const auto give_up =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (fd_ >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                give_up - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = e->len > 0 ? std::string(e->name) : std::string();
                if (name.ends_with(".png") && std::filesystem::exists(folder_ + "/" + name))
                    return name;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return {};
    }

  private:
    int fd_;
    std::string folder_;
};

// The strip's bar runs from x = 224 over 408 pixels: a click at its pixel 203 seeks to 203/407
// of the replay's length.
constexpr int bar_click_x = 224 + 203;
constexpr double bar_click_share = 203.0 / 407.0;

class Player : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<test::VirtualDisplay>(1024, 768);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
        std::filesystem::create_directories(pictures_folder());
        std::filesystem::create_directories(dir_.path() + "/config/pelzak");
        dir_.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + dir_.path() + "/pictures\"\n");
    }
    void TearDown() override { game_.reset(); }

    std::string pictures_folder() const { return dir_.path() + "/pictures/Pelzak"; }

    void start(const std::string& replay, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"--window", "-s1"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back(replays + "/" + replay);
        game_ = std::make_unique<test::GameProcess>(PELZAK_BINARY, dir_.path(), x_->name(), args);
        window_ = test::game_window(*x_);
        ASSERT_FALSE(window_.empty()) << "no window; the program said: " << game_->errors();
    }
    void keys(const std::string& names, int delay_ms = 12) {
        if (names == "click") {
            // On the strip's bar, at the picture's x = bar_click_x.
            ASSERT_EQ(x_->run("xdotool mousemove --window " + window_ + " " +
                              std::to_string(bar_click_x) + " 472 click 1"),
                      0);
            return;
        }
        ASSERT_EQ(x_->run("xdotool key --delay " + std::to_string(delay_ms) + " --window " +
                          window_ + " " + names),
                  0);
    }
    // Presses the keys and waits for the window to hold the run again; the point it holds.
    std::uint64_t held_after(const std::string& names, int delay_ms = 12) {
        const std::uint64_t before = game_->ready_count();
        keys(names, delay_ms);
        const bool held = test::wait_for(
            *game_, [&] { return game_->ready_count() > before && game_->held_at(); }, 30'000);
        EXPECT_TRUE(held) << "the player holds nothing after " << names << "; " << game_->errors();
        return held ? *game_->held_at() : 0;
    }
    // F12's picture of what the window holds.
    std::string screenshot() {
        PictureWatch pictures(pictures_folder());
        keys("F12");
        const std::string name = pictures.next(10'000);
        EXPECT_FALSE(name.empty()) << "F12 saved no picture; " << game_->errors();
        if (name.empty()) return {};
        const std::string png = dir_.read("pictures/Pelzak/" + name);
        std::filesystem::remove(pictures_folder() + "/" + name);
        return png;
    }
    void expect_simulators_screen(const Replay& replay, std::uint64_t at) {
        const std::string png = screenshot();
        const SimPoint sim = sim_at(replay, at);
        EXPECT_TRUE(!png.empty() && png == sim.png)
            << "the window's screen at hand-over " << at << " (" << png.size()
            << " bytes of PNG) is not the simulator's (" << sim.png.size() << ")";
    }
    void stop() {
        // A press alone: the window is gone before a release could reach it.
        ASSERT_EQ(x_->run("xdotool keydown --window " + window_ + " Escape"), 0);
        EXPECT_EQ(game_->wait_exit(10'000), 0) << game_->errors();
    }

    GameDir dir_;
    std::unique_ptr<test::VirtualDisplay> x_;
    std::unique_ptr<test::GameProcess> game_;
    std::string window_;
};

const std::string long_game = "runs/window_long_game.pzr";

TEST_F(Player, AtFourTimesAPauseHoldsTheSimulatorsScreenOfItsHandOver) {
    const Replay replay = read_replay(replays + "/" + long_game);
    start(long_game);
    // Played at 4× in short stretches, each ended by a pause, until the game is well under way.
    std::uint64_t held = held_after("4 space", 100);
    for (int stretch = 0; held < 120 && stretch < 200; ++stretch) {
        const std::uint64_t next = held_after("4 space", 100);
        ASSERT_GE(next, held) << "the run went back";
        held = next;
    }
    ASSERT_GE(held, 120u);
    expect_simulators_screen(replay, held);
    stop();
}

TEST_F(Player, PausedEachStepGoesOnByOneHandOver) {
    const Replay replay = read_replay(replays + "/" + long_game);
    start(long_game);
    // In the game, 20 s in.
    held_after("Right");
    std::uint64_t held = held_after("Right");
    for (int step = 1; step <= 3; ++step) {
        const std::uint64_t next = held_after("period");
        EXPECT_EQ(next, held + 1) << "step " << step;
        held = next;
    }
    expect_simulators_screen(replay, held);
    stop();
}

struct SeekCase {
    std::string name;
    std::vector<std::string> keys;  // each pressed (or "click"ed) once the window holds again
    // Where the last seek lands: target_us and this share of the replay's length (a seek goes
    // no further than just before the replay's last input).
    std::int64_t target_us;
    double share_of_length = 0;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerSeek : public Player, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PlayerSeek, HoldsTheSimulatorsScreenAtTheTimeSought) {
    const Replay replay = read_replay(replays + "/" + long_game);
    const std::int64_t target =
        GetParam().target_us +
        std::min<std::int64_t>(replay_length_us(replay) - 1,
                               std::llround(GetParam().share_of_length *
                                            static_cast<double>(replay_length_us(replay))));
    start(long_game);
    // From the start, held: each seek goes from a known time.
    std::uint64_t held = held_after("Home");
    for (const std::string& key : GetParam().keys)
        held = held_after(key);
    expect_simulators_screen(replay, held);
    // The point held is the one whose wait the time sought falls in.
    const SimPoint sim = sim_at(replay, held);
    EXPECT_LE(sim.at_us, target) << "hand-over " << held;
    EXPECT_GE(sim.next_us, target) << "hand-over " << held;
    stop();
}

INSTANTIATE_TEST_SUITE_P(
    Seeks, PlayerSeek,
    ::testing::Values(SeekCase{"TenSecondsOn", {"Right"}, 10'000'000},
                      SeekCase{"AMinuteOnThenTenSecondsBack", {"Up", "Left"}, 50'000'000},
                      SeekCase{"ToTheEnd", {"End"}, -1, 1.0},
                      SeekCase{"OnAndBackToTheStart", {"Up", "Home"}, 0},
                      SeekCase{"OnTheBar", {"Right", "click"}, 0, bar_click_share}),
    [](const auto& info) { return info.param.name; });

struct FullSpeedCase {
    std::string name;
    std::string replay;
};

void PrintTo(const FullSpeedCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerFullSpeed : public Player, public ::testing::WithParamInterface<FullSpeedCase> {};

TEST_P(PlayerFullSpeed, EndsWithTheSimulatorsStatusAndSettingsFile) {
    const Replay replay = read_replay(replays + "/" + GetParam().replay);
    std::optional<std::string> sim_settings;
    {
        GameDir sim_dir;
        sim::SimHost host{sim::SimConfig{}};
        const ReplayOutcome sim = play_replay(host, program_main, replay, ReplayFiles{});
        ASSERT_EQ(sim.status, 0) << sim.message;
        sim_settings = sim.settings_after;
    }
    const std::string own_settings = "the player's own file\r\n";
    dir_.write("pelzak.ini", own_settings);
    start(GetParam().replay, {"--settings-out", dir_.path() + "/out.ini"});
    // A press alone: a short run may be over before a release could reach the window.
    ASSERT_EQ(x_->run("xdotool keydown --window " + window_ + " 0"), 0);
    EXPECT_EQ(game_->wait_exit(120'000), 0) << game_->errors();
    EXPECT_EQ(dir_.exists("out.ini"), sim_settings.has_value());
    if (sim_settings) {
        EXPECT_EQ(dir_.read("out.ini"), *sim_settings);
    }
    EXPECT_EQ(dir_.read("pelzak.ini"), own_settings) << "the replay changed the player's folder";
}

INSTANTIATE_TEST_SUITE_P(
    Replays, PlayerFullSpeed,
    ::testing::Values(FullSpeedCase{"ALongGame", "runs/window_long_game.pzr"},
                      FullSpeedCase{"ANewBestScore", "runs/window_polish_best_score.pzr"},
                      FullSpeedCase{"TheOptionsByMouse", "runs/window_options_by_mouse.pzr"},
                      // Recorded in the page in Chromium: a game with turns, a new best score,
                      // the options dialog, and the page's reload as the end.
                      FullSpeedCase{"RecordedInThePage", "page/game_and_options.pzr"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pelzak
