// "1. Nowa gra" in the whole program: the menu starts a game with the stored settings, and a
// new best score is written back to the settings file.
#include <gtest/gtest.h>

#include "game_run.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak {
namespace {

using test::calls;
using test::GameDir;

TEST(MenuGame, NewGameRunsAGameWithTheStoredSettings) {
    GameDir dir;
    dir.write_settings("Nie", 10, 1, "Ala", 1000);
    // Enter on the first menu row; the game ends on the right edge; Esc leaves the menu.
    const auto run = sim::run_sim("key Enter\nwait 10000\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(calls(run, "outtextxy 100 225").size(), 1u);
    EXPECT_EQ(calls(run, "delay_ms 50").size(), 13u);
    EXPECT_EQ(calls(run, "outtextxy 500 44").size(), 1u);
    EXPECT_EQ(test::cell_colour(run, {21, 21}), 14);  // the last board stays on the screen
    EXPECT_EQ(dir.read("pelzak.ini"), test::settings_bytes("Nie", 10, 1, "Ala", 1000));
}

TEST(MenuGame, ANewBestScoreIsSaved) {
    GameDir dir;
    dir.write_settings("Nie", 10, 1, "Ala", -1);
    const auto run =
        sim::run_sim("key Enter\nwait 10000\ntype Bolek\nkey Enter\nwait 100\nkey Esc\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), test::settings_bytes("Nie", 10, 1, "Bolek", 0));
    EXPECT_EQ(test::cell_colour(run, {21, 21}), 0);  // the name entry cleared the play area
}

}  // namespace
}  // namespace pelzak
