// Clicks whose press and release come at the same instant, as a touchpad's tap or a test driver
// gives them: the program's next button poll sees the button down and a later one sees it up,
// so each one chooses a menu row exactly as a click held for a while does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/menu_reading.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string instant_left = "press left\nrelease left\n";
const std::string instant_right = "press right\nrelease right\n";

struct MenuClickCase {
    const char* name;
    std::string script;
    std::vector<std::string> events;  // what the menu did, as read back from the trace
};

void PrintTo(const MenuClickCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuInstantClick : public ::testing::TestWithParam<MenuClickCase> {};

TEST_P(MenuInstantClick, ChoosesTheRowOnce) {
    const MenuClickCase& c = GetParam();
    GameDir dir;
    dir.write_settings("Nie", 10, 1, "", 30000);
    const sim::SimRun run = sim::run_sim(c.script);
    const test::MenuReading menu = test::read_menu(run);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(menu.faults, std::vector<std::string>{});
    EXPECT_EQ(menu.events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuInstantClick,
    ::testing::Values(
        MenuClickCase{"help_row",
                      "mouse 560 200\n" + instant_left + "wait 10\nkey Esc\n",
                      {"move 135 195", "help", "key 27", "closegraph"}},
        MenuClickCase{"end_row", "mouse 560 220\n" + instant_left, {"move 135 215", "closegraph"}},
        // A move made at the same instant as the click, after it, does not take the click along.
        MenuClickCase{"move_after_the_click_stays_after_it",
                      "mouse 560 200\n" + instant_left + "mouse 560 220\nwait 10\nkey Esc\n",
                      {"move 135 195", "help", "move 195 215", "key 27", "closegraph"}},
        // Two clicks at one instant are two passes with the help.
        MenuClickCase{"double_click",
                      "mouse 560 200\n" + instant_left + instant_left + "wait 10\nkey Esc\n",
                      {"move 135 195", "help", "help", "key 27", "closegraph"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
