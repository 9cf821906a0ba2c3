// Replays through the simulator's command line: a run recorded and replayed gives the same run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

struct Outcome {
    int status = -1;
    std::string err;
};

Outcome sim(const std::string& arguments, const GameDir& dir) {
    const std::string command =
        std::string(PELZAK_SIM_BINARY) + " " + arguments + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("err.txt")};
}

// A game with steering and a new best score with a Polish name, the options by mouse and keys,
// and a random seed taken from the clock.
// (A best score of -1 makes any result a new best.)
const char* const game_script =
    "wait 500\nkey Enter\nwait 3200\nkey Up\nwait 900\nkey Left\nwait 900\nkey Down\n"
    "wait 4000\ntype Żółw\nkey Enter\nwait 500\nkey Down Down Enter\nwait 300\n"
    "key Right\nclick 330 240\nclick 330 240 right\nwait 300\nkey Esc\nwait 300\nkey Esc\n";

class Replays : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write_settings("Tak", 5, 3, "Ala", -1);
        start = dir.read("pelzak.ini");
        dir.write("game.txt", game_script);
    }
    // Records the script's run, then puts the settings file back as it was at the start.
    Outcome record() {
        const Outcome o =
            sim("--script game.txt --record r.pzr --trace t1.txt --screen s1.png "
                "--audio a1.wav --clock 09:15:42.17",
                dir);
        end = dir.read("pelzak.ini");
        dir.write("pelzak.ini", start);
        return o;
    }
    GameDir dir;
    std::string start, end;
};

TEST_F(Replays, AReplayedRunIsTheRecordedRunExactly) {
    const Outcome recorded = record();
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    ASSERT_NE(end, start);  // the run saved a new best score and options
    // Another start time: the replay brings the recorded time of day with it.
    const Outcome replayed = sim(
        "--replay r.pzr --trace t2.txt --screen s2.png --audio a2.wav --clock 01:00:00.00", dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("s2.png"), dir.read("s1.png"));
    EXPECT_EQ(dir.read("a2.wav"), dir.read("a1.wav"));
    EXPECT_EQ(dir.read("pelzak.ini"), end);
}

TEST_F(Replays, TheReplayBringsItsOwnSettingsFile) {
    ASSERT_EQ(record().status, 0);
    dir.write_settings("Nie", 9, 1, "Ola", 999);
    EXPECT_EQ(sim("--replay r.pzr", dir).status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), end);
}

// A folder from a DOS disk: the settings file and the driver file in capitals and small letters.
// The replay takes the file that the run read and puts its bytes back under that name; no second
// settings file appears.
TEST_F(Replays, ASettingsFileNamedInAnotherCaseIsRecordedAndReplayed) {
    ASSERT_EQ(std::rename("pelzak.ini", "PELZAK.INI"), 0);
    ASSERT_EQ(std::rename("EGAVGA.BGI", "egavga.bgi"), 0);
    const Outcome recorded = sim("--script game.txt --record r.pzr --trace t1.txt", dir);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string saved = dir.read("PELZAK.INI");
    ASSERT_NE(saved, start);
    dir.write("PELZAK.INI", "[Poziom]\r\n9\r\n");
    const Outcome replayed = sim("--replay r.pzr --trace t2.txt", dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("PELZAK.INI"), saved);
    EXPECT_FALSE(dir.exists("pelzak.ini"));
}

TEST_F(Replays, AnotherVersionsReplayIsRefusedWith125) {
    ASSERT_EQ(record().status, 0);
    std::string text = dir.read("r.pzr");
    text.replace(text.find("pelzak 1.0"), 10, "pelzak 0.9");
    dir.write("r.pzr", text);
    const Outcome o = sim("--replay r.pzr --trace t.txt", dir);
    EXPECT_EQ(o.status, 125);
    EXPECT_NE(o.err.find("pelzak 0.9"), std::string::npos) << o.err;
    EXPECT_FALSE(dir.exists("t.txt"));
}

TEST_F(Replays, ARunThatDepartsSaysWhereAndEndsWith121) {
    ASSERT_EQ(record().status, 0);
    // The first input moved to a later hand-over: the program then waits where the replay has
    // nothing for it.
    std::string text = dir.read("r.pzr");
    const std::size_t line = text.find('\n', text.find("# HANDOVER")) + 1;
    const std::size_t space = text.find(' ', line);
    const int handover = std::stoi(text.substr(line, space - line));
    text.replace(line, space - line, std::to_string(handover + 1));
    dir.write("r.pzr", text);
    const Outcome o = sim("--replay r.pzr", dir);
    EXPECT_EQ(o.status, 121);
    EXPECT_NE(o.err.find("hand-over"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("last call"), std::string::npos) << o.err;
}

TEST_F(Replays, DamagedReplaysAreRefusedWith125) {
    ASSERT_EQ(record().status, 0);
    const std::string text = dir.read("r.pzr");
    for (const std::string& bad :
         {text.substr(0, text.size() / 2), std::string("\x89PNG\r\n"), std::string()}) {
        dir.write("bad.pzr", bad);
        const Outcome o = sim("--replay bad.pzr", dir);
        EXPECT_EQ(o.status, 125) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
    }
    EXPECT_EQ(sim("--replay missing.pzr", dir).status, 125);
    EXPECT_EQ(sim("--replay r.pzr --script game.txt", dir).status, 125);
}

}  // namespace
}  // namespace pelzak
