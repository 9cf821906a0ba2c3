// The settings load in the program's start-up: after graphics mode is entered, before anything
// is drawn, and its failures first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings_runs.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak {
namespace {

using test::error_report;
using test::GameDir;

// The spaces around each name keep it from matching inside a longer word. Only these four calls
// count as drawing, so entering graphics mode does not.
bool drew_anything(const std::vector<std::string>& trace) {
    return std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
        for (const char* call : {" setcolor ", " line ", " rectangle ", " outtextxy "})
            if (line.find(call) != std::string::npos) return true;
        return false;
    });
}

// Compares everything after the first space, arguments included, so the call must match exactly.
// In a line without a space, find gives npos, and adding 1 wraps to 0, which compares the whole
// line.
bool traced(const std::vector<std::string>& trace, const std::string& call) {
    return std::any_of(trace.begin(), trace.end(), [&call](const std::string& line) {
        return line.substr(line.find(' ') + 1) == call;
    });
}

TEST(StartUp, WithoutTheSettingsFileEndsWithError2BeforeAnythingIsDrawn) {
    // Without the driver both failures are possible, and the missing settings file must still be
    // the one reported.
    for (const bool with_driver : {true, false}) {
        SCOPED_TRACE(with_driver ? "with the driver file" : "without the driver file");
        GameDir dir(with_driver);
        const auto run = sim::run_sim("");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.text, error_report(2, io_site::open));
        EXPECT_FALSE(drew_anything(run.trace));
        EXPECT_FALSE(traced(run.trace, "closegraph"));  // the report comes in graphics mode
        EXPECT_TRUE(traced(run.trace, "mouse_soft_reset"));
    }
}

// The counterpart of the test above: once the settings load succeeds, the missing driver is what
// ends the run, with status 1.
TEST(StartUp, WithTheSettingsFileButNoDriverEndsWithTheGraphicsMessage) {
    GameDir dir(false);
    dir.write_settings("Tak", 5, 3, "Ala", 120);
    const auto run = sim::run_sim("");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

// "5a" starts with a digit but is not a number as a whole. The file has no [Dzwiek] part, and the
// run still gets as far as the level.
TEST(StartUp, BadNumberEndsWithError106AtTheLevelRead) {
    GameDir dir;
    dir.write("pelzak.ini", "[Poziom]\r\n5a\r\n");
    const auto run = sim::run_sim("");
    EXPECT_EQ(run.status, 106);
    EXPECT_EQ(run.text, error_report(106, io_site::level_number));
    EXPECT_FALSE(drew_anything(run.trace));
}

TEST(StartUp, TheMainScreenShowsTheLoadedBestResult) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "Ala", 120);
    auto run = sim::run_sim("");
    EXPECT_TRUE(traced(run.trace, "outtextxy 500 330 \"Ala\"")) << run.text;
    EXPECT_TRUE(traced(run.trace, "outtextxy 500 350 \"z wyn. 120\""));

    // An empty file, unlike a missing one, is no error: the name stays empty and the score 0, with
    // nothing left of Ala's result.
    dir.write("pelzak.ini", "");
    run = sim::run_sim("");
    EXPECT_TRUE(traced(run.trace, "outtextxy 500 330 \"\"")) << run.text;
    EXPECT_TRUE(traced(run.trace, "outtextxy 500 350 \"z wyn. 0\""));
}

}  // namespace
}  // namespace pelzak
