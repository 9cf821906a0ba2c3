/*
 * Runs key_pressed, read_key and delay_ms against a simulated host, to which a test pushes events,
 * at a set time if need be, or gives a script. Waiting moves the host's clock on and lets the
 * events come in; the codes read, the trace lines, the exit status and the printed text then show
 * what the program saw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pc/platform.h"
#include "support/game_dir.h"
#include "support/null_platform.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;
using Keyboard = test::NullPlatform;

// Reads every code waiting, the way a polling loop does.
std::string drain_keys() {
    // A string can hold the zero that begins an extended key. Both halves are collected only if
    // key_pressed stays true between the zero and the scan code.
    std::string codes;
    while (key_pressed())
        codes += static_cast<char>(read_key());
    return codes;
}

TEST_F(Keyboard, QueueKeepsOrderAndDropsKeysBeyondFifteen) {
    // 'a' to 't' is twenty keys; the first fifteen, up to 'o', stay and the later ones are lost.
    for (char c = 'a'; c <= 't'; ++c)
        host.push(key_event(static_cast<std::uint8_t>(c), 0));
    delay_ms(10);  // all twenty keys come while nothing reads
    EXPECT_EQ(drain_keys(), "abcdefghijklmno");
}

struct QueueCase {
    const char* name;
    const char* script;
    // Built with an explicit length, since a plain literal would end at its first zero: fifteen
    // extended keys of two codes make 30.
    std::string codes;  // what read_key returns, in order
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(KeyQueue, GivesTheCodesOfTheScriptedKeys) {
    const QueueCase& c = GetParam();
    GameDir dir;
    std::string codes;
    const auto run = run_with(c.script, [&codes] {
        // Lets the scripted keys pile up before the first read, so that the limit of the queue
        // shows.
        delay_ms(10);
        codes = drain_keys();
    });
    EXPECT_EQ(codes, c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyQueue,
    ::testing::Values(
        // Fifteen keys fit, the sixteenth (Enter) is lost; each extended key is two codes.
        QueueCase{"extended_keys_give_zero_then_the_scan_code_and_count_as_one_key",
                  "key Up Down Left Right Home End PgUp PgDn Ins Del F1 F10 F11 F12 Alt+X Enter\n",
                  std::string("\0H\0P\0K\0M\0G\0O\0I\0Q\0R\0S\0;\0D\0\x85\0\x86\0-", 30)},
        QueueCase{"character_keys_and_codes",
                  "key Enter Esc Backspace Tab Space Ctrl+A Ctrl+Z ;\ncode 176\ncode 0 45\n",
                  std::string("\r\x1b\b\t \x01\x1a;\xB0\0-", 11)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, ReadKeyWaitsForTheNextKeyAndTracesWhatItReturned) {
    // The time is in microseconds, so read_key waits until 2100 ms; the scan code then follows at
    // the same instant without a second wait.
    host.push(key_event(0, 72), 2'100'000);  // Up
    EXPECT_EQ(read_key(), 0);
    EXPECT_EQ(read_key(), 72);
    const std::vector<std::string> expected{"2100.000 read_key 0", "2100.000 read_key 72"};
    EXPECT_EQ(host.trace_lines(), expected);
}

TEST_F(Keyboard, CtrlBreakEndsTheProgramAtTheNextReadKeyWithCaretC) {
    // The 'a' comes before the break, yet read_key must end the program instead of returning it.
    host.push(key_event('a', 0));
    host.push(ctrl_break_event());
    host.push(key_event('b', 0));
    bool pressed = false;
    const int status = run([&pressed] {
        // Gives the end of the program a mouse to reset, which the calls checked below must show.
        mouse_start_up();
        delay_ms(5);
        pressed = key_pressed();  // notes the break but does not end the program
        delay_ms(5);
        read_key();
        ADD_FAILURE() << "read_key returned after Ctrl-Break";
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(status, 255);
    EXPECT_EQ(host.text(), "^C\r\n");
    // The end-of-program action still ran.
    const std::vector<std::string> c = calls();
    // Guards the index below: with fewer than two calls, size() - 2 would wrap round.
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], "mouse_soft_reset");
    EXPECT_EQ(c.back(), "exit 255");
}

TEST_F(Keyboard, CtrlBreakAloneMakesKeyPressedTrue) {
    host.push(ctrl_break_event());
    bool pressed = false;
    const int status = run([&pressed] {
        delay_ms(1);
        pressed = key_pressed();
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(status, 0);  // nothing read, nothing ended
}

TEST_F(Keyboard, DelayKeepsTheTimeAskedForAndKeysQueued) {
    host.push(key_event('a', 0), 100'000);
    host.push(key_event('b', 0), 200'000);
    delay_ms(250);
    delay_ms(0);
    EXPECT_EQ(drain_keys(), "ab");
    // A delay is stamped with the time it began, a read with the time it returned. Both keys came
    // during the first delay without shortening it, so they are read at 250 ms.
    const std::vector<std::string> expected{"0.000 delay_ms 250", "250.000 delay_ms 0",
                                            "250.000 read_key 97", "250.000 read_key 98"};
    EXPECT_EQ(host.trace_lines(), expected);
}

}  // namespace
}  // namespace pelzak
