// Clicks whose press and release come at the same instant in the options dialog: each one
// toggles or steps a value exactly as a click held for a while does.
#include <gtest/gtest.h>

#include <string>

#include "options/dialog_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string instant_left = "press left\nrelease left\n";
const std::string instant_right = "press right\nrelease right\n";

struct DialogClickCase {
    const char* name;
    std::string script;
    const char* sound;
    int level;
    int countdown;
};

void PrintTo(const DialogClickCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogInstantClick : public ::testing::TestWithParam<DialogClickCase> {};

// The value rows act on the release, which the dialog's wait for it now sees.
TEST_P(DialogInstantClick, ActsAsAHeldClick) {
    const DialogClickCase& c = GetParam();
    GameDir dir;
    const test::DialogRun run =
        test::run_dialog(c.script + "wait 100\nkey Esc\n", test::options_of("Tak", 5, 3));
    EXPECT_EQ(run.after.soundText, c.sound);
    EXPECT_EQ(run.after.level, c.level);
    EXPECT_EQ(run.after.countdown, c.countdown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogInstantClick,
    ::testing::Values(
        DialogClickCase{"sound_row", "mouse 200 202\nwait 10\n" + instant_left, "Nie", 5, 3},
        DialogClickCase{"level_left", "mouse 200 222\nwait 10\n" + instant_left, "Tak", 4, 3},
        DialogClickCase{"level_right", "mouse 200 222\nwait 10\n" + instant_right, "Tak", 6, 3},
        DialogClickCase{"countdown_twice",
                        "mouse 200 242\nwait 10\n" + instant_right + "wait 10\n" + instant_right,
                        "Tak", 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
