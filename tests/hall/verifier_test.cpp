// The verifier and its child process, over small stand-ins for the simulator (shell scripts), so
// that each way a playback can end is shown on its own.
#include "verifier.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "hall_fixtures.h"

namespace pelzak::hall {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

// One line of JSON in adjoining pieces. It holds no single quote, so the scripts can echo it
// between single quotes, and PlaybackEnd cuts it before "ended" to put another ending there.
const std::string played_line =
    R"({"format":"pelzak-replay 1","program":"pelzak 1.0","start_clock":"09:16:20.45",)"
    R"("duration_ms":61000,"level":5,"countdown":3,"games":[{"score":7,"level":5},)"
    R"({"score":12,"level":6}],"best_score":12,"best_level":6,"best_start":null,)"
    R"("best_end":{"name":"Ala","score":12},"ended":true,"status":0,"hand_overs":4000})";

// Gives each test a folder of its own, a way to write a script that takes the simulator's place,
// and limits short enough for scripts that never end.
class StandIn : public testing::Test {
  protected:
    TempFolder folder;

    // A simulator that runs the shell's body.
    std::string simulator(const std::string& body) {
        const std::string path = folder.file("pelzak-sim");
        test::write_file(path, "#!/bin/sh\n" + body + "\n");
        // The verifier starts the script as a program, so it needs the execute bit.
        chmod(path.c_str(), 0755);
        return path;
    }

    // The CPU limit lies below the wall-clock limit, so a busy loop can reach it first, while a
    // sleeping script uses hardly any CPU time and is ended by the wall clock.
    static ChildLimits short_limits() {
        ChildLimits limits;
        limits.wall = 1500ms;
        limits.cpu_seconds = 1;
        return limits;
    }
};

// The script copies what it finds to the fixture's folder, because the playback's own folder is
// gone once verify returns. It prints the summary only if its arguments are exactly the expected
// ones, so a wrong command line shows as an outcome other than played.
TEST_F(StandIn, TheReplayAndTheDriverAreInThePlaybacksFolderAndGoneAfter) {
    const Verifier verifier(
        simulator(
            "cp run.pzr " + folder.file("replay") + "; cp EGAVGA.BGI " + folder.file("driver") +
            "; pwd > " + folder.file("folder") + "; echo \"$TMPDIR\" > " + folder.file("tmpdir") +
            "; test \"$*\" = '--replay run.pzr --summary --json' && echo '" + played_line + "'"),
        short_limits());
    const Verification result = verifier.verify("pelzak-replay 1\n...");
    EXPECT_EQ(result.outcome, Verification::Outcome::played) << result.detail;
    EXPECT_EQ(test::read_file(folder.file("replay")), "pelzak-replay 1\n...");
    EXPECT_EQ(test::read_file(folder.file("driver")), test::read_file(PELZAK_BGI_FILE));
    std::string playback_folder = test::read_file(folder.file("folder"));
    // Stops the test here, since pop_back on an empty string is undefined.
    ASSERT_FALSE(playback_folder.empty());
    EXPECT_EQ(test::read_file(folder.file("tmpdir")), playback_folder)
        << "what the simulator makes for itself stays in the playback's folder";
    // Drops the newline that pwd wrote; with it the path would name something else, and the check
    // that the folder is gone would pass for any folder.
    playback_folder.pop_back();
    EXPECT_FALSE(std::filesystem::exists(playback_folder)) << playback_folder;
}

TEST_F(StandIn, APlayedSummaryIsReadWhole) {
    const Verifier verifier(simulator("echo '" + played_line + "'"), short_limits());
    const Verification result = verifier.verify("x");
    // An ASSERT, because the summary is dereferenced next.
    ASSERT_EQ(result.outcome, Verification::Outcome::played);
    const Summary& summary = *result.summary;
    EXPECT_EQ(summary.start_clock, "09:16:20.45");
    EXPECT_EQ(summary.duration_ms, 61000);
    ASSERT_EQ(summary.games.size(), 2U);
    EXPECT_EQ(summary.games[1].score, 12);
    EXPECT_EQ(summary.best_score, 12);
    EXPECT_EQ(summary.best_level, 6);
}

struct EndCase {
    const char* label;
    std::string body;
    Verification::Outcome outcome;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.label;
}

// StandIn is already a testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PlaybackEnd : public StandIn, public testing::WithParamInterface<EndCase> {};

TEST_P(PlaybackEnd, IsNamed) {
    const auto started = std::chrono::steady_clock::now();
    const Verifier verifier(simulator(GetParam().body), short_limits());
    EXPECT_EQ(verifier.verify("x").outcome, GetParam().outcome);
    // Whatever the stand-in does, the verifier is back soon after the wall-clock limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// A run counts as departed on exit status 121, and also on status 0 when the summary says
// "ended":false. In the case with a child, the background sleep inherits the output, so ending the
// shell alone would not close it. The case that closes its output is the reverse: the output ends
// while the process lives on, so the end of output cannot be taken for the end of the child.
INSTANTIATE_TEST_SUITE_P(
    Ends, PlaybackEnd,
    testing::Values(
        EndCase{"departs",
                "echo '" + played_line.substr(0, played_line.find("\"ended\"")) +
                    R"("ended":false,"status":0,"hand_overs":9,"departed_at":9}'; exit 121)",
                Verification::Outcome::departed},
        EndCase{"played_but_not_to_its_end",
                "echo '" + played_line.substr(0, played_line.find("\"ended\"")) +
                    R"("ended":false,"status":0,"hand_overs":9}')",
                Verification::Outcome::departed},
        EndCase{"unreadable", "echo 'pelzak-sim: run.pzr: line 3: bad' >&2; exit 125",
                Verification::Outcome::unreadable},
        EndCase{"says_something_else", "echo 'hello'", Verification::Outcome::failed},
        EndCase{"json_without_the_keys", "echo '{\"ended\":true}'", Verification::Outcome::failed},
        EndCase{"never_ends", "exec sleep 1000", Verification::Outcome::stopped},
        EndCase{"never_ends_with_a_child_holding_its_output", "sleep 1000 & sleep 1000",
                Verification::Outcome::stopped},
        EndCase{"closes_its_output_and_goes_on", "exec >&- ; sleep 1000",
                Verification::Outcome::stopped},
        EndCase{"spins_past_its_cpu_time", "while :; do :; done", Verification::Outcome::stopped},
        EndCase{"floods_its_output", "exec yes", Verification::Outcome::stopped},
        EndCase{"reads_standard_input_and_finds_it_closed",
                "if read line; then sleep 1000; fi; echo '" + played_line + "'",
                Verification::Outcome::played}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Verifier, AMissingSimulatorFails) {
    const Verifier verifier("/nonexistent/pelzak-sim", ChildLimits{});
    EXPECT_EQ(verifier.verify("x").outcome, Verification::Outcome::failed);
}

TEST(RunChild, AChildsMemoryIsLimited) {
    ChildLimits limits;
    // 64 MiB is 67108864 bytes, well below the 200000000 that the script asks for.
    limits.address_space_bytes = std::size_t{64} << 20;
    // A shell asked for a string of 200 MB cannot have it.
    const ChildResult result = run_child(
        "/bin/sh", {"-c", "x=$(head -c 200000000 /dev/zero | tr '\\0' a); echo ok"}, "/", limits);
    // Only the missing "ok" is checked, as shells differ in how they fail when memory runs out.
    EXPECT_NE(result.output, "ok\n");
}

}  // namespace
}  // namespace pelzak::hall
