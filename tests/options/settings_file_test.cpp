// The settings file after the dialog: written whole on both ways out, from the values chosen.
#include <gtest/gtest.h>

#include "options/dialog_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::DialogRun;
using test::GameDir;
using test::options_of;
using test::run_dialog;
using test::settings_bytes;

constexpr const char* stale = "[Dzwiek]\r\nNie\r\n";  // what the file held before

TEST(OptionsFile, EscAtOnceWritesTheValuesUnchanged) {
    GameDir dir;
    dir.write("pelzak.ini", stale);
    const DialogRun run = run_dialog("key Esc\n", options_of("Tak", 7, 4));
    EXPECT_EQ(run.sim.status, 0);
    EXPECT_EQ(dir.read("pelzak.ini"), settings_bytes("Tak", 7, 4, "Ala", 120));
}

TEST(OptionsFile, EscWritesTheValuesChosen) {
    GameDir dir;
    dir.write("pelzak.ini", stale);
    run_dialog("key Enter Down Right Down Left Esc\n", options_of("Tak", 7, 4));
    EXPECT_EQ(dir.read("pelzak.ini"), settings_bytes("Nie", 8, 3, "Ala", 120));
}

TEST(OptionsFile, TheSaveRowWritesTheValuesChosen) {
    GameDir dir;
    dir.write("pelzak.ini", stale);
    const DialogRun run =
        run_dialog("key Down Enter\nwait 10\nclick 200 242 right\nwait 10\nclick 200 262\n",
                   options_of("Nie", 10, 9));
    EXPECT_FALSE(run.pointerShownAfter);
    EXPECT_EQ(dir.read("pelzak.ini"), settings_bytes("Nie", 1, 10, "Ala", 120));
}

// Ctrl-Break ends the program inside the key read: the dialog never closes, nothing is written.
TEST(OptionsFile, CtrlBreakEndsTheProgramWithoutWritingTheFile) {
    GameDir dir;
    dir.write("pelzak.ini", stale);
    const DialogRun run =
        run_dialog("key Enter\nwait 10\nkey Ctrl+Break\n", options_of("Nie", 5, 3));
    EXPECT_EQ(run.sim.status, 255);
    EXPECT_EQ(dir.read("pelzak.ini"), stale);
}

// A close while the dialog is open saves the values as shown, as Esc would, then the program
// ends with status 0. A change not yet shown (a button still held) is not made.
TEST(OptionsFile, ACloseSavesTheValuesAsShown) {
    struct CloseCase {
        const char* script;
        Settings saved;
    };
    const CloseCase cases[] = {
        {"close\n", options_of("Tak", 7, 4)},
        {"key Enter Down Right Down Left\nwait 10\nclose\n", options_of("Nie", 8, 3)},
        {"mouse 200 222\nwait 10\npress left\nwait 10\nclose\n", options_of("Tak", 7, 4)},
        {"click 200 222\nwait 10\nclose\n", options_of("Tak", 6, 4)},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.script);
        GameDir dir;
        dir.write("pelzak.ini", stale);
        const DialogRun run = run_dialog(c.script, options_of("Tak", 7, 4));
        EXPECT_EQ(run.sim.status, 0);
        EXPECT_EQ(run.sim.text, "");
        EXPECT_EQ(dir.read("pelzak.ini"),
                  settings_bytes(c.saved.soundText, c.saved.level, c.saved.countdown, "Ala", 120));
    }
}

}  // namespace
}  // namespace pelzak
