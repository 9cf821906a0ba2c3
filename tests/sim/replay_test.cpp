// Replays through the simulator's command line: a run recorded and replayed gives the same run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_dir.h"
#include "support/sanitizer.h"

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
    const Outcome replayed =
        sim("--replay r.pzr --trace t2.txt --screen s2.png --audio a2.wav --clock 01:00:00.00 "
            "--settings-out end.ini",
            dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("s2.png"), dir.read("s1.png"));
    EXPECT_EQ(dir.read("a2.wav"), dir.read("a1.wav"));
    EXPECT_EQ(dir.read("end.ini"), end);
    EXPECT_EQ(dir.read("pelzak.ini"), start);
}

// The player's own settings file stays as it was, whatever the replay's run saved; the run plays
// with the replay's own settings file.
TEST_F(Replays, AReplayLeavesTheFoldersSettingsFileAlone) {
    ASSERT_EQ(record().status, 0);
    dir.write_settings("Nie", 9, 1, "Ola", 999);
    const std::string players = dir.read("pelzak.ini");
    EXPECT_EQ(sim("--replay r.pzr --screen end.png", dir).status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), players);
    EXPECT_TRUE(dir.exists("end.png"));
    EXPECT_EQ(sim("--replay r.pzr --settings-out out.ini", dir).status, 0);
    EXPECT_EQ(dir.read("out.ini"), end);
    EXPECT_EQ(dir.read("pelzak.ini"), players);
}

// A run without a settings file leaves none: the replay says so, deletes nothing of the folder,
// and --settings-out leaves no file either.
TEST_F(Replays, AReplayWithoutSettingsFileDeletesNothing) {
    ASSERT_EQ(std::remove("pelzak.ini"), 0);
    ASSERT_EQ(sim("--script game.txt --record none.pzr", dir).status, 2);
    ASSERT_NE(dir.read("none.pzr").find("settings none"), std::string::npos);
    dir.write("pelzak.ini", start);
    dir.write("out.ini", "old");
    EXPECT_EQ(sim("--replay none.pzr --settings-out out.ini", dir).status, 2);
    EXPECT_EQ(dir.read("pelzak.ini"), start);
    EXPECT_FALSE(dir.exists("out.ini"));
}

// A folder from a DOS disk: the settings file and the driver file in capitals and small letters.
// The recorded run read the file of the other case; its replay plays the same run, and the
// folder keeps its own file under its own name.
TEST_F(Replays, ASettingsFileNamedInAnotherCaseIsRecordedAndReplayed) {
    ASSERT_EQ(std::rename("pelzak.ini", "PELZAK.INI"), 0);
    ASSERT_EQ(std::rename("EGAVGA.BGI", "egavga.bgi"), 0);
    const Outcome recorded = sim("--script game.txt --record r.pzr --trace t1.txt", dir);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string saved = dir.read("PELZAK.INI");
    ASSERT_NE(saved, start);
    dir.write("PELZAK.INI", "[Poziom]\r\n9\r\n");
    const Outcome replayed = sim("--replay r.pzr --trace t2.txt --settings-out out.ini", dir);
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("out.ini"), saved);
    EXPECT_EQ(dir.read("PELZAK.INI"), "[Poziom]\r\n9\r\n");
    EXPECT_FALSE(dir.exists("pelzak.ini"));
}

// A replay mailed or edited on another system has CR LF line ends: it plays the same run.
TEST_F(Replays, CrLfLineEndsAreRead) {
    ASSERT_EQ(record().status, 0);
    std::string crlf;
    for (const char c : dir.read("r.pzr")) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    dir.write("crlf.pzr", crlf);
    const Outcome o = sim("--replay crlf.pzr --trace t2.txt --settings-out out.ini", dir);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
    EXPECT_EQ(dir.read("out.ini"), end);
}

// The driver file is what a run needs beside its replay: a folder without it (or with something
// else under its name) is told so before the run, and nothing is written.
TEST_F(Replays, AFolderWithoutTheDriverFileIsToldSoBeforeTheRun) {
    ASSERT_EQ(record().status, 0);
    ASSERT_EQ(std::remove("EGAVGA.BGI"), 0);
    for (const bool as_folder : {false, true}) {
        if (as_folder) {
            ASSERT_EQ(::mkdir("EGAVGA.BGI", 0755), 0);
        }
        const Outcome o = sim("--replay r.pzr --trace t2.txt --screen s2.png", dir);
        EXPECT_EQ(o.status, 125) << o.err;
        EXPECT_NE(o.err.find("EGAVGA.BGI"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;  // one line
        EXPECT_FALSE(dir.exists("t2.txt"));
        EXPECT_FALSE(dir.exists("s2.png"));
    }
}

// A replay whose last input holds the left button over "4. Pomoc" (its release taken out): the
// program redraws the help for ever and never waits. The replay departs, with its summary as
// far as the run went, instead of running without end.
TEST_F(Replays, ARunThatNeverEndsAfterTheLastInputDeparts) {
    if (pelzak::test::under_address_sanitizer())
        GTEST_SKIP() << "a million passes of the help's drawing take minutes";
    dir.write("held.txt",
              "wait 500\nmouse 560 203\npress left\nwait 300\nrelease left\nwait 100\n"
              "key Esc\nwait 100\nkey Esc\n");
    ASSERT_EQ(sim("--script held.txt --record held.pzr", dir).status, 0);
    dir.write("pelzak.ini", start);
    std::string text = dir.read("held.pzr");
    const std::size_t release = text.rfind('\n', text.find("buttons 0")) + 1;
    text.erase(release, text.rfind("end 0") - release);
    dir.write("held.pzr", text);
    const Outcome o = sim("--replay held.pzr --summary --json", dir);
    EXPECT_EQ(o.status, 121);
    EXPECT_NE(o.err.find("after the replay's last input"), std::string::npos) << o.err;
    const nlohmann::json j = nlohmann::json::parse(dir.read("out.txt"));
    EXPECT_EQ(j["ended"], false);
    EXPECT_GT(j["departed_at"], 1'000'000);
}

// A run recorded without the driver file ends at its first drawing, before any input: its
// replay needs no driver file and plays the same run.
TEST(ReplayWithoutDriver, ARunThatNeverHadTheDriverFileReplaysWithoutIt) {
    GameDir dir(false);
    dir.write_settings("Tak", 5, 3, "Ala", 7);
    dir.write("s.txt", "wait 500\nkey Enter\n");
    const Outcome recorded = sim("--script s.txt --record r.pzr --trace t1.txt", dir);
    ASSERT_EQ(recorded.status, 1) << recorded.err;
    const Outcome replayed = sim("--replay r.pzr --trace t2.txt", dir);
    EXPECT_EQ(replayed.status, 1) << replayed.err;
    EXPECT_EQ(dir.read("t2.txt"), dir.read("t1.txt"));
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

// Two games a summary must tell apart: at level 9 the first eats one food (score 9, a new best
// under the name "Żaba"), then the options set level 7 and the second game ends without food.
// The start of the clock puts the first food in the snake's way.
const char* const two_games_script =
    "wait 500\nkey Enter\nwait 20000\ntype Żaba\nkey Enter\nwait 500\nkey Down Down Enter\n"
    "wait 300\nkey Down Left Left\nwait 300\nkey Esc\nwait 300\nkey Up Up\nwait 300\n"
    "key Enter\nwait 20000\nkey Esc\n";

class Summary : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write_settings("Nie", 9, 1, "Ala", -1);
        start = dir.read("pelzak.ini");
        dir.write("two.txt", two_games_script);
        const Outcome o =
            sim("--script two.txt --record two.pzr --trace t.txt --clock 09:01:33.00", dir);
        ASSERT_EQ(o.status, 0) << o.err;
        dir.write("pelzak.ini", start);
    }
    // The summary's JSON, checked to be one line.
    nlohmann::json json(const std::string& replay, int status) {
        const Outcome o = sim("--replay " + replay + " --summary --json", dir);
        EXPECT_EQ(o.status, status) << o.err;
        const std::string out = dir.read("out.txt");
        EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
        return nlohmann::json::parse(out);
    }
    GameDir dir;
    std::string start;
};

// The first time of day that the replay holds.
std::string first_clock(const std::string& replay) {
    const std::size_t at = replay.find("\ntime ");
    const std::size_t clock = replay.find(' ', at + 6) + 1;
    return replay.substr(clock, 11);
}

// The highest hand-over point that the replay's input and time lines name.
unsigned long long last_hand_over(const std::string& replay) {
    unsigned long long last = 0;
    std::size_t at = 0;
    while ((at = replay.find('\n', at)) != std::string::npos) {
        ++at;
        std::size_t number = at;
        if (replay.compare(at, 5, "time ") == 0) number += 5;
        if (number < replay.size() && replay[number] >= '0' && replay[number] <= '9') {
            last = std::max(last, std::stoull(replay.substr(number, 20)));
        }
    }
    return last;
}

TEST_F(Summary, JsonTellsEveryGameAndTheBestAtBothEnds) {
    const nlohmann::json j = json("two.pzr", 0);
    EXPECT_EQ(j["format"], "pelzak-replay 1");
    EXPECT_EQ(j["program"], "pelzak 1.0");
    EXPECT_EQ(j["start_clock"], first_clock(dir.read("two.pzr")));
    // The recorded run's own end on the virtual clock, in whole milliseconds.
    const std::string trace = dir.read("t.txt");
    const std::size_t last = trace.rfind('\n', trace.size() - 2) + 1;
    EXPECT_EQ(j["duration_ms"], std::stoll(trace.substr(last)));
    EXPECT_EQ(j["level"], 9);
    EXPECT_EQ(j["countdown"], 1);
    EXPECT_EQ(j["games"],
              nlohmann::json::parse(R"([{"score":9,"level":9},{"score":0,"level":7}])"));
    EXPECT_EQ(j["best_score"], 9);
    EXPECT_EQ(j["best_level"], 9);
    EXPECT_EQ(j["best_start"], nlohmann::json::parse(R"({"name":"Ala","score":-1})"));
    EXPECT_EQ(j["best_end"], nlohmann::json::parse(R"({"name":"Żaba","score":9})"));
    EXPECT_EQ(j["ended"], true);
    EXPECT_EQ(j["status"], 0);
    EXPECT_EQ(j["hand_overs"], last_hand_over(dir.read("two.pzr")));
    // Exactly these keys, in this order, as tools read them.
    const std::string out = dir.read("out.txt");
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : ordered.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"format", "program", "start_clock", "duration_ms",
                                              "level", "countdown", "games", "best_score",
                                              "best_level", "best_start", "best_end", "ended",
                                              "status", "hand_overs"}));
    // Played on a copy: the folder is as it was, and nothing was made in it but the test's own
    // two files of standard output and error.
    EXPECT_EQ(dir.read("pelzak.ini"), start);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"EGAVGA.BGI", "err.txt", "out.txt", "pelzak.ini",
                                               "t.txt", "two.pzr", "two.txt"}));
}

TEST_F(Summary, TextFitsOneScreenAndTellsTheSame) {
    const Outcome o = sim("--replay two.pzr --summary", dir);
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string out = dir.read("out.txt");
    for (const char* fact : {"pelzak 1.0", "level 9, countdown 1", "9 (level 9), 0 (level 7)",
                             "\"Ala\" -1", "\"Żaba\" 9", "played to its end"}) {
        EXPECT_NE(out.find(fact), std::string::npos) << fact << " in\n" << out;
    }
    EXPECT_LE(std::count(out.begin(), out.end(), '\n'), 24) << out;
}

// A run that departs is summed up as far as it went, and says where it stopped: here the first
// input moved to a later hand-over point, so the program waits in the menu where the replay has
// nothing for it.
TEST_F(Summary, ARunThatDepartsSaysWhere) {
    std::string text = dir.read("two.pzr");
    const std::size_t line = text.find('\n', text.find("# HANDOVER")) + 1;
    const std::size_t space = text.find(' ', line);
    const int handover = std::stoi(text.substr(line, space - line));
    text.replace(line, space - line, std::to_string(handover + 1));
    dir.write("moved.pzr", text);
    const nlohmann::json j = json("moved.pzr", 121);
    EXPECT_EQ(j["ended"], false);
    EXPECT_EQ(j["status"], 121);
    EXPECT_EQ(j["departed_at"], handover);
    EXPECT_EQ(j["games"], nlohmann::json::array());
    EXPECT_EQ(j["hand_overs"], last_hand_over(text));
}

// A name with bytes that JSON must escape, and a code page 852 letter, comes out as the same
// UTF-8 text; a run with no game gives 0 at the settings' level.
TEST_F(Summary, NamesAreEscapedAndARunWithoutGamesHasNoBestGame) {
    dir.write_settings("Tak", 4, 2, "\"Ol\\a\t\xA5\"", 12);
    dir.write("quit.txt", "wait 300\nkey Esc\n");
    ASSERT_EQ(sim("--script quit.txt --record quit.pzr", dir).status, 0);
    const nlohmann::json j = json("quit.pzr", 0);
    const nlohmann::json best = {{"name", "\"Ol\\a\t\xC4\x85\""}, {"score", 12}};
    EXPECT_EQ(j["best_start"], best);
    EXPECT_EQ(j["best_end"], best);
    EXPECT_EQ(j["games"], nlohmann::json::array());
    EXPECT_EQ(j["best_score"], 0);
    EXPECT_EQ(j["best_level"], 4);
    EXPECT_EQ(j["start_clock"], nullptr);  // no game: the time of day was never read
    // The text shows the same name with no control byte sent to the terminal.
    ASSERT_EQ(sim("--replay quit.pzr --summary", dir).status, 0);
    EXPECT_NE(dir.read("out.txt").find("at the start \"\\\"Ol\\\\a\\x09\xC4\x85\\\"\" 12"),
              std::string::npos)
        << dir.read("out.txt");
}

// A run without a settings file, and one whose file holds no best yet: no best at either end.
TEST_F(Summary, NoSettingsFileOrNoBestIsNull) {
    dir.write("quit.txt", "wait 300\nkey Esc\n");
    dir.write_settings("Tak", 4, 2, "", 0);
    ASSERT_EQ(sim("--script quit.txt --record fresh.pzr", dir).status, 0);
    ASSERT_EQ(std::remove("pelzak.ini"), 0);
    ASSERT_EQ(sim("--script quit.txt --record none.pzr", dir).status, 2);
    for (const char* replay : {"fresh.pzr", "none.pzr"}) {
        const nlohmann::json j = json(replay, 0);
        EXPECT_EQ(j["best_start"], nullptr) << replay;
        EXPECT_EQ(j["best_end"], nullptr) << replay;
        EXPECT_EQ(j["ended"], true) << replay;
    }
}

TEST_F(Summary, AReplayThatCannotBeReadIsOneLineAndNoSummary) {
    dir.write("bad.pzr", "pelzak-replay 1\nprogram pelzak 1.0\n");
    for (const char* replay : {"bad.pzr", "missing.pzr"}) {
        const Outcome o = sim(std::string("--replay ") + replay + " --summary --json", dir);
        EXPECT_EQ(o.status, 125) << replay;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_EQ(dir.read("out.txt"), "") << replay;
    }
}

}  // namespace
}  // namespace pelzak
