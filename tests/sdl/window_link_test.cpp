// pelzak LINK in a real window: the replay that a shared link carries plays as the replay file
// does, ending on the simulator's screen of the same run, on a copy of the game folder; a
// damaged link is told in a box, in words.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host_kit/palette.h"
#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "runs/replay_link.h"
#include "runs/replay_run.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/replay_round_trip.h"
#include "support/sim_run.h"
#include "x_session.h"

namespace pelzak {
namespace {

using test::best_game_script;
using test::GameDir;
using test::GameProcess;
using test::message_box;
using test::Picture;
using test::recorded_game;
using test::VirtualDisplay;

// On a 1600 × 1200 desktop the first window is 1280 × 960: every surface pixel 2 × 2.
constexpr int scale = 2;

// Pixels of the picture that differ from the screen scaled up.
int differences(const Picture& p, const Screen& screen) {
    if (p.width != screen_width * scale || p.height != screen_height * scale) {
        return screen_width * screen_height;
    }
    int count = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const Rgb want = palette[screen.pixels[(y / scale) * screen_width + x / scale]];
            const std::uint8_t* got = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            if (got[0] != want.r || got[1] != want.g || got[2] != want.b) ++count;
        }
    }
    return count;
}

class WindowLink : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::xvfb_installed()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
        x_ = std::make_unique<VirtualDisplay>(1600, 1200);
        ASSERT_TRUE(x_->running()) << "Xvfb did not start";
    }
    std::unique_ptr<VirtualDisplay> x_;
};

TEST_F(WindowLink, ALinksReplayPlaysAsTheFilesDoes) {
    const std::string settings = test::settings_bytes("Nie", 1, 1, "Ala", -1);
    const std::string link =
        "https://example.org/pelzak/" +
        encode_replay_link(recorded_game(settings, best_game_script + "key Esc\n"));
    Screen expected;
    {
        GameDir elsewhere;
        elsewhere.write("pelzak.ini", settings);
        expected = sim::run_sim(best_game_script).screen;
    }
    GameDir dir;
    dir.write("pelzak.ini", settings);
    GameProcess game(PELZAK_BINARY, dir.path(), x_->name(), {link});
    const std::string window = test::game_window(*x_);
    ASSERT_FALSE(window.empty()) << "no window; the program said: " << game.errors();
    // The X pointer off the window, as a player who watches: no arrow in the pictures.
    test::FakeInput input(*x_);
    ASSERT_TRUE(input.ready()) << "no XTest";
    input.move(window, -10, -10);
    int count = -1;
    EXPECT_TRUE(test::wait_for(
        game,
        [&] {
            Picture p;
            return test::grab_window(*x_, window, dir.path() + "/window.ppm", p) &&
                   (count = differences(p, expected)) == 0;
        },
        10'000))
        << count << " pixels differ from the simulator's screen";
    EXPECT_EQ(game.wait_exit(10'000), 0) << game.errors();
    EXPECT_EQ(dir.read("pelzak.ini"), settings);  // the run's new best score stays in its copy
    EXPECT_FALSE(dir.exists("replays/last.pzr"));
}

TEST_F(WindowLink, ADamagedLinkIsToldInABox) {
    GameDir dir;
    GameProcess game(PELZAK_BINARY, dir.path(), x_->name(), {"https://example.org/pelzak/#r=AAAA"},
                     {"LC_ALL=C.UTF-8"});
    const std::string id = message_box(*x_, game, "Pelzak: error");
    ASSERT_FALSE(id.empty()) << "no message box; the program said: " << game.errors();
    ASSERT_EQ(x_->run("xdotool windowfocus --sync " + id + " key Return"), 0);
    EXPECT_EQ(game.wait_exit(10'000), 125);
    EXPECT_NE(game.errors().find("pelzak: replay link: the link's deflate data stops before its "
                                 "end"),
              std::string::npos)
        << game.errors();
    EXPECT_NE(game.errors().find("pelzak: This link does not hold a replay that the game can "
                                 "play:\npelzak: https://example.org/pelzak/#r=AAAA"),
              std::string::npos)
        << game.errors();
}

}  // namespace
}  // namespace pelzak
