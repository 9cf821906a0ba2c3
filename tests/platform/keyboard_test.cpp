#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

// Reads every code waiting, the way a polling loop does.
std::string drain_keys() {
    std::string codes;
    while (key_pressed())
        codes += static_cast<char>(read_key());
    return codes;
}

TEST(KeyQueue, KeepsOrderAndDropsKeysBeyondFifteen) {
    GameDir dir;
    std::string codes;
    const auto run = run_with("type abcdefghijklmnopqrst\n", [&codes] {
        delay_ms(10);  // all twenty keys come while nothing reads
        codes = drain_keys();
    });
    EXPECT_EQ(codes, "abcdefghijklmno");
}

TEST(KeyQueue, ExtendedKeysGiveZeroThenTheScanCodeAndCountAsOneKey) {
    GameDir dir;
    std::string codes;
    const auto run = run_with(
        "key Up Down Left Right Home End PgUp PgDn Ins Del F1 F10 F11 F12 Alt+X Enter\n", [&codes] {
            delay_ms(10);
            codes = drain_keys();
        });
    // Fifteen keys fit, the sixteenth (Enter) is lost; each extended key is two codes.
    EXPECT_EQ(codes, std::string("\0H\0P\0K\0M\0G\0O\0I\0Q\0R\0S\0;\0D\0\x85\0\x86\0-", 30));
}

TEST(KeyQueue, CharacterKeysAndCodes) {
    GameDir dir;
    std::string codes;
    const auto run = run_with(
        "key Enter Esc Backspace Tab Space Ctrl+A Ctrl+Z ;\ncode 176\ncode 0 45\n", [&codes] {
            delay_ms(1);
            codes = drain_keys();
        });
    EXPECT_EQ(codes, std::string("\r\x1b\b\t \x01\x1a;\xB0\0-", 11));
}

TEST(ReadKey, WaitsForTheNextKeyAndTracesWhatItReturned) {
    GameDir dir;
    const auto run = run_with("wait 2100\nkey Up\n", [] {
        read_key();
        read_key();
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.trace.at(0), "2100.000 read_key 0");
    EXPECT_EQ(run.trace.at(1), "2100.000 read_key 72");
}

TEST(CtrlBreak, EndsTheProgramAtTheNextReadKeyWithCaretC) {
    GameDir dir;
    bool pressed = false;
    const auto run = run_with("key a\nkey Ctrl+Break\nkey b\n", [&pressed] {
        mouse_start_up();
        delay_ms(5);
        pressed = key_pressed();  // notes the break but does not end the program
        delay_ms(5);
        read_key();
        ADD_FAILURE() << "read_key returned after Ctrl-Break";
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.text, "^C\r\n");
    // The end-of-program action still ran.
    ASSERT_GE(run.trace.size(), 2u);
    EXPECT_TRUE(run.trace[run.trace.size() - 2].ends_with(" mouse_soft_reset"));
    EXPECT_TRUE(run.trace.back().ends_with(" exit 255"));
}

TEST(CtrlBreak, AloneMakesKeyPressedTrue) {
    GameDir dir;
    bool pressed = false;
    const auto run = run_with("key Ctrl+Break\n", [&pressed] {
        delay_ms(1);
        pressed = key_pressed();
    });
    EXPECT_TRUE(pressed);
    EXPECT_EQ(run.status, 0);  // nothing read, nothing ended
}

TEST(Delay, KeepsTheTimeAskedForAndKeysQueued) {
    GameDir dir;
    std::string codes;
    const auto run = run_with("wait 100\nkey a\nwait 100\nkey b\n", [&codes] {
        delay_ms(250);
        delay_ms(0);
        codes = drain_keys();
    });
    EXPECT_EQ(codes, "ab");
    EXPECT_EQ(run.trace.at(0), "0.000 delay_ms 250");
    EXPECT_EQ(run.trace.at(1), "250.000 delay_ms 0");
}

}  // namespace
}  // namespace pelzak
