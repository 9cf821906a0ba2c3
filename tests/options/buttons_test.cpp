// The pointer's buttons: a value row acts on release, the save row at the press, and the waits
// for a release do nothing but test the buttons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "options/dialog_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::DialogRun;
using test::GameDir;
using test::options_of;
using test::run_dialog;

// The times (ms) and texts of every redraw of the value field at (305, y).
std::vector<std::pair<double, std::string>> redraws(const DialogRun& run, int y) {
    const std::string place = "outtextxy 305 " + std::to_string(y) + " ";
    std::vector<std::pair<double, std::string>> found;
    for (const std::string& line : run.timed) {
        const std::string call = test::call_of(line);
        if (call.rfind(place, 0) == 0) found.emplace_back(test::time_ms_of(line), call);
    }
    return found;
}

std::string shown(int y, std::string_view text) {
    return test::call_with_text("outtextxy 305 " + std::to_string(y), text);
}

TEST(OptionsButtons, HeldLeftButtonOverTheLevelRowActsOnlyOnItsReleaseAndByOneStep) {
    GameDir dir;
    const DialogRun run = run_dialog(
        "mouse 200 222\nwait 10\npress left\nwait 500\nrelease left\nwait 100\nkey Esc\n",
        options_of("Tak", 5, 3));
    EXPECT_EQ(run.after.level, 4);
    // Two redraws: the opening's, then one after the release.
    const auto found = redraws(run, 220);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1].first, 510.0, 0.5);
    EXPECT_EQ(found[1].second, shown(220, "4"));
    // While the button is held nothing at all is drawn: the bar moved at once, then nothing.
    for (const std::string& line : run.timed) {
        const double t = test::time_ms_of(line);
        EXPECT_FALSE(t > 0.5 && t < 510.0) << line;
    }
}

// The wait reads no key: one typed meanwhile is taken after the release, in the same pass, and
// being read last it wins over the click.
TEST(OptionsButtons, KeyTypedWhileTheButtonIsHeldIsReadAfterTheReleaseAndWins) {
    GameDir dir;
    const DialogRun run = run_dialog(
        "mouse 200 222\nwait 10\npress left\nwait 90\nkey Right\nwait 410\nrelease left\n"
        "wait 100\nkey Esc\n",
        options_of("Tak", 5, 3));
    EXPECT_EQ(run.after.level, 6);
    for (const std::string& line : run.timed) {
        if (test::call_of(line).rfind("read_key", 0) == 0) {
            EXPECT_GE(test::time_ms_of(line), 510.0) << line;
        }
    }
    const auto found = redraws(run, 220);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].second, shown(220, "6"));
}

struct RowCase {
    const char* name;
    int pointerY;
    int valueY;
    const char* firstShown;   // after the second button ends the first one's wait
    const char* secondShown;  // after the release of the second button
    const char* handedOver;   // after the left button's release with the right one pressed
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

const RowCase row_cases[] = {
    {"Sound", 202, 200, "Tak", "Nie", "Tak"},
    {"Level", 222, 220, "4", "5", "6"},
    {"Countdown", 242, 240, "2", "3", "4"},
};

class OptionsTwoButtons : public ::testing::TestWithParam<RowCase> {};

TEST_P(OptionsTwoButtons, BothButtonsPressedTogetherChooseNothing) {
    GameDir dir;
    const RowCase& c = GetParam();
    const DialogRun run = run_dialog("mouse 200 " + std::to_string(c.pointerY) +
                                         "\nwait 10\npress left\npress right\nwait 300\n"
                                         "release left\nrelease right\nwait 100\nkey Esc\n",
                                     options_of("Nie", 5, 3));
    EXPECT_EQ(run.after.soundText, "Nie");
    EXPECT_EQ(run.after.level, 5);
    EXPECT_EQ(run.after.countdown, 3);
    EXPECT_EQ(redraws(run, c.valueY).size(), 1u);  // the opening's only
}

// Left held, then right pressed: the state is 3, which ends the wait for the left button as its
// release would. Releasing the left one then leaves the right one alone, which acts once more
// on its own release.
TEST_P(OptionsTwoButtons, SecondButtonPressedEndsTheWaitLikeARelease) {
    GameDir dir;
    const RowCase& c = GetParam();
    const DialogRun run = run_dialog("mouse 200 " + std::to_string(c.pointerY) +
                                         "\nwait 10\npress left\nwait 90\npress right\nwait 100\n"
                                         "release left\nwait 100\nrelease right\nwait 100\n"
                                         "key Esc\n",
                                     options_of("Nie", 5, 3));
    const auto found = redraws(run, c.valueY);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_NEAR(found[1].first, 100.0, 0.5);  // while both buttons are still down
    EXPECT_EQ(found[1].second, shown(c.valueY, c.firstShown));
    EXPECT_NEAR(found[2].first, 300.0, 0.5);
    EXPECT_EQ(found[2].second, shown(c.valueY, c.secondShown));
    EXPECT_EQ(run.after.soundText, "Nie");
    EXPECT_EQ(run.after.level, 5);
    EXPECT_EQ(run.after.countdown, 3);
}

// The left button let go as the right one goes down: the left one's wait ends and its command
// is chosen, but the right one, tested next in the same pass, waits for its own release and
// replaces it. One step up, or one toggle, and a single redraw.
TEST_P(OptionsTwoButtons, LeftReleasedAsRightIsPressedGivesOnlyTheRightButtonsCommand) {
    GameDir dir;
    const RowCase& c = GetParam();
    const DialogRun run = run_dialog("mouse 200 " + std::to_string(c.pointerY) +
                                         "\nwait 10\npress left\nwait 90\nrelease left\n"
                                         "press right\nwait 100\nrelease right\nwait 100\n"
                                         "key Esc\n",
                                     options_of("Nie", 5, 3));
    const auto found = redraws(run, c.valueY);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[1].first, 200.0, 0.5);
    EXPECT_EQ(found[1].second, shown(c.valueY, c.handedOver));
}

INSTANTIATE_TEST_SUITE_P(Rows, OptionsTwoButtons, ::testing::ValuesIn(row_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OptionsButtons, LeftPressOnTheSaveRowEndsTheDialogBeforeTheRelease) {
    GameDir dir;
    const DialogRun run = run_dialog(
        "mouse 200 262\nwait 10\npress left\nwait 1000\nrelease left\n", options_of("Tak", 5, 3));
    EXPECT_TRUE(run.leftHeldAfter);
    EXPECT_FALSE(run.pointerShownAfter);
    ASSERT_FALSE(run.timed.empty());
    EXPECT_NEAR(test::time_ms_of(run.timed.back()), 10.0, 0.5);
    EXPECT_EQ(run.calls.back(), "line 2 478 478 478");  // the play area cleared last
}

}  // namespace
}  // namespace pelzak
