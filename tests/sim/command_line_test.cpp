/*
 * Starts the pelzak-sim binary through the shell and judges it by what a user gets: exit status,
 * standard output and error, and the files it writes. A test usually fills a GameDir with settings
 * and a script, calls sim, then reads the results back from the same folder. The statuses tell the
 * endings apart: 125 for input refused before the start, 124 for a script used up, 122 for a trace
 * at its limit, otherwise the program's own status. Where runs are to be compared, the settings
 * are written again between them.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/game_dir.h"
#include "support/sanitizer.h"

namespace pelzak {
namespace {

using test::GameDir;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs pelzak-sim in the current folder; standard output and error are caught in files. The
// shell runs prefix first (a ulimit).
Outcome sim(const std::string& arguments, const GameDir& dir, const std::string& prefix = "") {
    // The prefix runs in the same shell, so a ulimit set there also holds for the simulator. The
    // output names are relative and are found again through dir because the game folder is the
    // current one; > empties them, so a second call shows only its own output. With input from
    // /dev/null nothing can wait for a terminal.
    const std::string command = prefix + std::string(PELZAK_SIM_BINARY) + " " + arguments +
                                " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    Outcome o;
    // std::system returns a wait status, not the exit status. Only a normal exit carries a status
    // from 0 to 255; a shell ended by a signal, or a failed call, gives -1, which is no exit
    // status.
    o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    o.out = dir.read("out.txt");
    o.err = dir.read("err.txt");
    return o;
}

struct BadScript {
    const char* name;
    std::string script;
    int line;
};

void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

class BadScripts : public ::testing::TestWithParam<BadScript> {};

// A script the simulator does not understand stops it before the program starts.
TEST_P(BadScripts, ExitWith125NamingTheLineAndStartNothing) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    const BadScript& c = GetParam();
    dir.write("s.txt", c.script);
    // Trace and screen are asked for so that their absence afterwards shows that the run never
    // began.
    const Outcome o = sim("--script s.txt --trace t.txt --screen s.png", dir);
    EXPECT_EQ(o.status, 125);
    EXPECT_NE(o.err.find("line " + std::to_string(c.line)), std::string::npos) << o.err;
    EXPECT_FALSE(dir.exists("t.txt"));
    EXPECT_FALSE(dir.exists("s.png"));
    EXPECT_EQ(o.out, "");
}

// Several cases sit just beside valid input: 256 is one above the largest byte, -0 is refused
// although its value is 0, and Foo spoils a key line that starts with a known key. The byte FF
// never occurs in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScripts,
    ::testing::Values(BadScript{"unknown_action", "# fine\nkey Up\nfly away\n", 3},
                      BadScript{"unknown_key", "\n\nkey Up Foo\n", 3},
                      BadScript{"lower_case_key_name", "key enter\n", 1},
                      BadScript{"wait_not_a_number", "wait soon\n", 1},
                      BadScript{"wait_negative", "wait 10\nwait -5\n", 2},
                      BadScript{"character_not_in_code_page",
                                "type za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE2\x82\xAC\n", 1},
                      BadScript{"invalid_utf8", "type \xFF\n", 1},
                      BadScript{"code_out_of_range", "code 256\n", 1},
                      BadScript{"code_minus_zero", "key Up\ncode -0\n", 2},
                      BadScript{"click_without_y", "click 10\n", 1},
                      BadScript{"unknown_button", "press up\n", 1},
                      BadScript{"snap_without_file", "snap\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, UnreadableScriptOrBadClockIs125) {
    GameDir dir;
    // The settings exist, so 125 cannot be mistaken for a failed program start. Below, 25:00:00.00
    // has the right form but an hour that does not exist, while noon fails on the form.
    dir.write_settings("Tak", 5, 3, "", 0);
    EXPECT_EQ(sim("--script missing.txt", dir).status, 125);
    EXPECT_EQ(sim("--clock 25:00:00.00", dir).status, 125);
    EXPECT_EQ(sim("--clock noon", dir).status, 125);
    EXPECT_EQ(sim("--bogus", dir).status, 125);
}

TEST(CommandLine, ScriptUsedUpWhileTheProgramWaitsEndsWith124) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    dir.write("s.txt", "wait 500\nkey Down\n");
    const Outcome o = sim("--script s.txt --trace t.txt --screen s.png --audio a.wav", dir);
    EXPECT_EQ(o.status, 124);
    EXPECT_EQ(o.err, "pelzak-sim: script ended while the program waited for input\n");
    EXPECT_TRUE(dir.exists("s.png"));
    EXPECT_TRUE(dir.exists("a.wav"));
    const std::string trace = dir.read("t.txt");
    EXPECT_NE(trace.find(" exit 124\n"), std::string::npos);
}

TEST(CommandLine, TheSameScriptGivesTheSameFiles) {
    GameDir dir;
    dir.write_settings("Tak", 1, 2, "Ala", 7);
    dir.write("s.txt",
              "wait 300\nkey Down Down\nwait 50\nkey Up\nclick 560 142\nwait 4000\n"
              "key Right Esc\nwait 100\nkey Esc\n");
    const Outcome first = sim("--script s.txt --trace t1.txt --screen s1.png --audio a1.wav", dir);
    // The first run may have saved new settings. They are kept for the last comparison, and the
    // starting settings are written again so that both runs begin alike.
    const std::string ini = dir.read("pelzak.ini");
    dir.write_settings("Tak", 1, 2, "Ala", 7);
    const Outcome second = sim("--script s.txt --trace t2.txt --screen s2.png --audio a2.wav", dir);
    EXPECT_EQ(first.status, second.status);
    EXPECT_EQ(first.out, second.out);
    EXPECT_FALSE(dir.read("t1.txt").empty());
    EXPECT_EQ(dir.read("t1.txt"), dir.read("t2.txt"));
    EXPECT_EQ(dir.read("s1.png"), dir.read("s2.png"));
    EXPECT_EQ(dir.read("a1.wav"), dir.read("a2.wav"));
    EXPECT_EQ(ini, dir.read("pelzak.ini"));
}

TEST(CommandLine, ScreenIsAnRgbPngOfTheWholeSurface) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    dir.write("s.txt", "key Esc\n");
    ASSERT_EQ(sim("--script s.txt --screen s.png", dir).status, 0);
    const std::string png = dir.read("s.png");
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width and height are big-endian: 02 80 is 2 * 256 + 128 = 640 and 01 E0 is 256 + 224 = 480.
    // The length 8 is given because the literal begins with zero bytes.
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x02\x80\0\0\x01\xE0", 8));  // 640 × 480
    EXPECT_EQ(png[24], 8);                                                     // bits per sample
    EXPECT_EQ(png[25], 2);                                                     // RGB
    EXPECT_EQ(png[28], 0);                                                     // not interlaced
}

TEST(CommandLine, AudioIsMono16Bit48kHzForTheWholeRun) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    dir.write("s.txt", "wait 1000\nkey Esc\n");
    ASSERT_EQ(sim("--script s.txt --audio a.wav", dir).status, 0);
    const std::string wav = dir.read("a.wav");
    ASSERT_GE(wav.size(), 44u);
    // WAV numbers are little-endian; 80 BB 00 00 gives 0xBB80 = 48000. The step through unsigned
    // char keeps bytes from 0x80 up from turning negative and filling the upper bits. For a 16-bit
    // field the callers mask off the two bytes that belong to its neighbour.
    auto u32 = [&wav](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(20) & 0xFFFF, 1u);  // PCM
    EXPECT_EQ(u32(22) & 0xFFFF, 1u);  // mono
    EXPECT_EQ(u32(24), 48000u);
    EXPECT_EQ(u32(34) & 0xFFFF, 16u);
    EXPECT_EQ(wav.substr(36, 4), "data");
    // About one second of samples, for the second that the run lasted.
    EXPECT_NEAR(static_cast<double>(u32(40)) / 2, 48000.0, 100.0);
    EXPECT_EQ(wav.size(), 44 + u32(40));
}

TEST(CommandLine, WithoutMouseTheMenuStillAnswersTheKeyboard) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    // The press lies on "5. Koniec", which is drawn at 515 220. With no mouse it must have no
    // effect, so the program is still there to read Esc at 10 ms.
    dir.write("s.txt", "mouse 560 222\npress left\nwait 10\nkey Esc\n");
    const Outcome o = sim("--script s.txt --trace t.txt --no-mouse", dir);
    EXPECT_EQ(o.status, 0);
    const std::string trace = dir.read("t.txt");
    EXPECT_NE(trace.find("10.000 read_key 27"), std::string::npos) << trace;
}

TEST(CommandLine, CloseEndsTheProgramWithStatusZero) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    dir.write("s.txt", "wait 250\nclose\n");
    const Outcome o = sim("--script s.txt --trace t.txt", dir);
    EXPECT_EQ(o.status, 0);
    const std::string trace = dir.read("t.txt");
    EXPECT_NE(trace.find(" mouse_soft_reset\n"), std::string::npos);
    EXPECT_NE(trace.find(" exit 0\n"), std::string::npos);
    EXPECT_EQ(trace.find("closegraph"), std::string::npos);  // graphics mode is not left
}

// The left button held over "4. Pomoc": the program redraws the help in every pass and the
// clock never jumps, so the trace grows by megabytes for every held millisecond.
std::string held_help_script(int held_ms) {
    return "wait 500\nmouse 560 203\npress left\nwait " + std::to_string(held_ms) +
           "\nrelease left\nwait 100\nkey Esc\nwait 100\nkey Esc\n";
}

// The trace and the sound go to their files as the run makes them: a trace of 150 MB is written
// by a process that may not map more than 64 MB.
TEST(BoundedRun, HeldButtonStreamsItsTraceUnderAMemoryLimit) {
    if (pelzak::test::under_address_sanitizer())
        GTEST_SKIP() << "the sanitizer's shadow memory needs more";
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    // At megabytes per held millisecond, 1000 ms would pass the limit many times over, so the run
    // is stopped while the button is still down.
    dir.write("s.txt", held_help_script(1000));
    // ulimit -v counts in KiB: 65536 are 64 MiB, less than half of the trace, so a run that kept
    // the whole trace in memory would fail.
    const Outcome o =
        sim("--script s.txt --trace t.txt --audio a.wav --screen s.png --trace-limit 150000000",
            dir, "ulimit -v 65536; ");
    EXPECT_EQ(o.status, 122) << o.err;
    EXPECT_EQ(o.err,
              "pelzak-sim: the trace reached its limit of 150000000 bytes (--trace-limit); the "
              "run was stopped there\n");
    const std::string trace = dir.read("t.txt");
    EXPECT_GT(trace.size(), 149'000'000u);
    EXPECT_LE(trace.size(), 150'000'000u);
    EXPECT_EQ(trace.back(), '\n');  // only whole lines
    EXPECT_TRUE(dir.exists("s.png"));
    EXPECT_GT(dir.read("a.wav").size(), 44u);
}

// A script line is refused once it is longer than any useful one, before the rest of it is read:
// a `type` line of 50 million characters, in a process that may not map more than 64 MB.
TEST(BoundedRun, AHugeScriptLineIsRefusedUnderAMemoryLimit) {
    if (pelzak::test::under_address_sanitizer())
        GTEST_SKIP() << "the sanitizer's shadow memory needs more";
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    std::string script = "wait 500\ntype ";
    script.append(50'000'000, 'a');
    dir.write("s.txt", script + "\nkey Esc\n");
    const Outcome o = sim("--script s.txt --trace t.txt", dir, "ulimit -v 65536; ");
    EXPECT_EQ(o.status, 125);
    EXPECT_EQ(o.err, "pelzak-sim: script line 2: a line longer than 65536 bytes\n");
    EXPECT_FALSE(dir.exists("t.txt"));
}

// The limit is on what the trace would grow to: a trace of exactly the limit is whole; one byte
// less stops the run before the line that does not fit.
TEST(BoundedRun, TraceLimitStopsBeforeTheLineThatWouldPassIt) {
    GameDir dir;
    dir.write("s.txt", "wait 300\nkey Down\nwait 50\nkey Esc\n");
    dir.write_settings("Tak", 5, 3, "", 0);
    ASSERT_EQ(sim("--script s.txt --trace whole.txt", dir).status, 0);
    const std::string whole = dir.read("whole.txt");
    ASSERT_GT(whole.size(), 100u);
    // The search starts before the final newline and finds the one that ends the line before: for
    // "a\nb\n" it starts at 2, finds 1 and keeps "a\n".
    const std::string without_last = whole.substr(0, whole.rfind('\n', whole.size() - 2) + 1);

    struct Case {
        std::uint64_t limit;
        int status;
        std::string trace;
    };
    // With one byte less the last line no longer fits and is left out as a whole; with 0 not even
    // the first line fits, so the trace is empty.
    for (const Case& c : {Case{whole.size(), 0, whole}, Case{whole.size() - 1, 122, without_last},
                          Case{0, 122, ""}}) {
        dir.write_settings("Tak", 5, 3, "", 0);
        const Outcome o =
            sim("--script s.txt --trace t.txt --trace-limit " + std::to_string(c.limit), dir);
        EXPECT_EQ(o.status, c.status) << c.limit;
        EXPECT_EQ(dir.read("t.txt"), c.trace) << c.limit;
        EXPECT_EQ(o.err.find("--trace-limit") != std::string::npos, c.status == 122) << o.err;
    }
    EXPECT_EQ(sim("--trace-limit lots", dir).status, 125);
    EXPECT_EQ(sim("--trace-limit -1", dir).status, 125);
}

// A hall of fame's run token gives the run its time of day: the same run as with --clock at the
// token's clock, and another than at the default clock (the food's place comes from it).
TEST(CommandLine, ATokenStartsTheClockAtItsTimeOfDay) {
    GameDir dir;
    // A best score of -1 is beaten by any result, so the game ends with the question for a name
    // that "type Ewa" answers.
    dir.write_settings("Nie", 9, 1, "Ala", -1);
    const std::string start = dir.read("pelzak.ini");
    dir.write("s.txt", "wait 500\nkey Enter\nwait 20000\ntype Ewa\nkey Enter\nwait 500\nkey Esc\n");
    // The third field counts hundredths of a second since midnight: 3249300 is 32493 s, or 9 h, 1
    // min and 33 s.
    const std::string token = "pz1.1767225600000.3249300." + std::string(32, 'a') + "." +
                              std::string(64, '0');  // 09:01:33.00
    std::string traces[3];
    const std::string clocks[3] = {"--token " + token, "--clock 09:01:33.00", ""};
    for (int i = 0; i < 3; ++i) {
        // A new best result changes pelzak.ini, so each pass gets the original bytes back;
        // otherwise the runs could differ for a reason other than the clock.
        dir.write("pelzak.ini", start);
        const Outcome o = sim("--script s.txt --trace t.txt " + clocks[i], dir);
        EXPECT_EQ(o.status, 0) << clocks[i] << o.err;
        traces[i] = dir.read("t.txt");
    }
    EXPECT_NE(traces[0].find("reseed_random"), std::string::npos);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0], traces[2]);
}

struct BadCommandLine {
    const char* name;
    std::string arguments;
    const char* said;  // a part of the one-line message
};

void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.name;
}

class BadCommandLines : public ::testing::TestWithParam<BadCommandLine> {};

// Refused before the program starts, with a line saying why, and no file is made.
TEST_P(BadCommandLines, ExitWith125AndStartNothing) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    dir.write("s.txt", "key Esc\n");
    // A replay file is there so that the --replay cases are refused for their combination of
    // options and not for a missing file.
    dir.write("r.pzr", "pelzak-replay 1\nprogram pelzak 1.0\nmouse yes\nsettings none\nend 2\n");
    const BadCommandLine& c = GetParam();
    const Outcome o = sim(c.arguments + " --screen s.png", dir);
    EXPECT_EQ(o.status, 125);
    EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
    EXPECT_FALSE(dir.exists("s.png"));
    EXPECT_EQ(o.out, "");
}

// Well formed, so that the case with --clock is refused for giving two clocks and not for a bad
// token.
const std::string valid_token =
    "pz1.1767225600000.3249300." + std::string(32, 'a') + "." + std::string(64, '0');

// A token clock of 8640000 hundredths is 24:00:00.00, one more than the last time of the day,
// 23:59:59.99 or 8639999.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLines,
    ::testing::Values(
        BadCommandLine{"token_not_a_token", "--script s.txt --token pz1.12.34", "not a run token"},
        BadCommandLine{"token_clock_past_midnight",
                       "--token pz1.1.8640000." + std::string(32, 'a') + "." + std::string(64, '0'),
                       "not a run token"},
        BadCommandLine{"token_with_clock", "--token " + valid_token + " --clock 10:00:00.00",
                       "choose one"},
        BadCommandLine{"settings_out_without_replay", "--script s.txt --settings-out o.ini",
                       "--settings-out goes with --replay"},
        BadCommandLine{"summary_without_replay", "--script s.txt --summary",
                       "--summary goes with --replay"},
        BadCommandLine{"json_without_summary", "--replay r.pzr --json",
                       "--json goes with --summary"},
        BadCommandLine{"summary_with_files", "--replay r.pzr --summary --trace t.txt",
                       "--summary makes no files"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, MissingSettingsFileReportsOnStandardOutput) {
    GameDir dir;
    // No settings are written here. The program's own error is found on standard output and ends
    // with a DOS line end; the place named in between is not compared.
    const Outcome o = sim("", dir);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out.substr(0, 21), "Runtime error 002 at ");
    EXPECT_EQ(o.out.substr(o.out.size() - 3), ".\r\n");
}

}  // namespace
}  // namespace pelzak
