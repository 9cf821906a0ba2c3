// The dialog opened from the main menu: from both of its rows, with the menu's highlight back on
// the row afterwards, and a held button on the save row not taken by the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "options/dialog_run.h"
#include "shell/main_menu.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::options_of;

struct MenuRowCase {
    const char* name;
    const char* keys;  // brings the menu to the row and chooses it
    int rowTop;
};

void PrintTo(const MenuRowCase& c, std::ostream* os) {
    *os << c.name;
}

const MenuRowCase menu_row_cases[] = {
    {"Poziom", "key Down Enter\n", 155},
    {"Opcje", "key Down Down Enter\n", 175},
};

class OptionsFromMenu : public ::testing::TestWithParam<MenuRowCase> {};

// The left press on "   Zapisz opcje   " closes the dialog with the button still down; the
// pointer is then left of the menu's column, so the menu neither reopens the dialog nor
// chooses anything until Esc.
TEST_P(OptionsFromMenu, OpensTheDialogAndTakesNoCommandFromTheButtonStillHeld) {
    GameDir dir;
    const MenuRowCase& c = GetParam();
    bool held_at_end = false;
    const sim::SimRun run = test::run_with(
        std::string(c.keys) +
            "wait 10\nmouse 200 262\nwait 10\npress left\nwait 100\nkey Esc\nwait 100\n"
            "release left\n",
        [&held_at_end] {
            settings = options_of("Tak", 5, 3);
            mouse_start_up();
            graphics_switch("start");
            draw_main_screen();
            run_main_menu();
            held_at_end = mouse_buttons_are(left_button);
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(held_at_end);

    const std::vector<std::string> calls = [&run] {
        std::vector<std::string> all;
        for (const std::string& line : run.trace)
            all.push_back(test::call_of(line));
        return all;
    }();
    const std::string title = test::call_with_text("outtextxy 225 177", "* Opcje *");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), title), 1);

    // After the dialog's last clearing line: the highlight back on the row, the pointer shown,
    // then only the Esc that ends the menu.
    const auto cleared = std::find(calls.rbegin(), calls.rend(), "line 2 478 478 478");
    ASSERT_NE(cleared, calls.rend());
    const std::string top = std::to_string(c.rowTop);
    const std::vector<std::string> after(cleared.base(), calls.end());
    const std::vector<std::string> expected{
        "setcolor 4",       "rectangle 510 " + top + " 610 " + std::to_string(c.rowTop + 15),
        "mouse_show",       "read_key 27",
        "mouse_soft_reset", "exit 0"};
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionsFromMenu, ::testing::ValuesIn(menu_row_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
