/*
 * Runs small programs on a test host and checks what is left once they end: the exit actions'
 * order, the status, the text screen and the host's trace. Input is put on the host before the run
 * with its time in microseconds, so that it turns up while the program waits. Further tests cover
 * keeping state without a close, the words that switch graphics on and off, and the picture that
 * outlasts graphics mode.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pc/platform.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/null_platform.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

// The actions take no arguments, so they leave their mark here. It outlives a case, which is why
// each run is preceded by a clear.
std::string order;
void action_a() {
    order += 'A';
}
void action_b() {
    order += 'B';
}
void action_c() {
    order += 'C';
}

struct EndCase {
    const char* name;
    InputEvent::Kind input;  // a key (none), Ctrl-Break or the window's close, 10 ms in
    std::function<void()> end;
    int status;
    std::string text;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryEnd : public test::NullPlatform, public ::testing::WithParamInterface<EndCase> {};

// Whatever ends the program, the end-of-program actions run once each, the last registered
// first, and the status and the text screen say why.
TEST_P(EveryEnd, RunsTheActionsLastFirstAndReportsTheStatus) {
    const EndCase& c = GetParam();
    // A key stands for no input at all: nothing is pushed, and a case that then calls read_key
    // ends with status 124 because the input is used up.
    if (c.input != InputEvent::Kind::key) {
        InputEvent event;
        event.kind = c.input;
        host.push(event, 10'000);
    }
    order.clear();
    const int status = run([&c] {
        add_exit_action(action_a);
        add_exit_action(action_b);
        add_exit_action(action_c);
        c.end();
    });
    EXPECT_EQ(order, "CBA");
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(host.text(), c.text);
    // The exit must be the last call the host sees, so whatever the actions ask of it has to come
    // earlier.
    EXPECT_EQ(calls().back(), "exit " + std::to_string(c.status));
}

// A run-time error's number is also the status. The message pads it to three digits and each half
// of the address to four upper-case hex digits, so 2 at {0x0002, 0x001A} reads 002 at 0002:001A.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryEnd,
    ::testing::Values(
        EndCase{"normal", InputEvent::Kind::key, [] {}, 0, ""},
        EndCase{"run_time_error", InputEvent::Kind::key,
                [] {
                    run_time_error(2, {0x0002, 0x001A});
                },
                2, "Runtime error 002 at 0002:001A.\r\n"},
        EndCase{"bad_number", InputEvent::Kind::key,
                [] {
                    run_time_error(106, {0xBEEF, 0x0F00});
                },
                106, "Runtime error 106 at BEEF:0F00.\r\n"},
        EndCase{"device_error", InputEvent::Kind::key,
                [] {
                    run_time_error(152, {0x0002, 0x0003});
                },
                152, "Runtime error 152 at 0002:0003.\r\n"},
        EndCase{"graphics_not_initialised", InputEvent::Kind::key, [] { line(0, 0, 1, 1); }, 1,
                "BGI Error: Graphics not initialized (use InitGraph)\r\n"},
        EndCase{"ctrl_break", InputEvent::Kind::ctrl_break, [] { read_key(); }, 255, "^C\r\n"},
        EndCase{"window_closed", InputEvent::Kind::close,
                [] {
                    // The close is due at 10 ms, well inside this wait of 50 ms.
                    delay_ms(50);
                    read_key();
                },
                0, ""},
        EndCase{"input_used_up", InputEvent::Kind::key, [] { read_key(); }, 124, ""}),
    [](const auto& info) { return std::string(info.param.name); });

using KeepForClose = test::NullPlatform;

// A host that may be ended without a close keeps what the close would keep, and the program goes
// on: the innermost guard's action runs, and runs again for a later close.
TEST_F(KeepForClose, RunsTheInnermostActionAndLeavesTheGuardForTheClose) {
    InputEvent close;
    close.kind = InputEvent::Kind::close;
    host.push(close, 10'000);
    std::string done;
    const int status = run([&done] {
        keep_for_close();  // no guard: nothing
        const CloseGuard outer([&done] { done += 'O'; });
        {
            const CloseGuard inner([&done] { done += 'I'; });
            keep_for_close();
            keep_for_close();
            done += '|';
        }
        keep_for_close();
        done += '|';
        delay_ms(50);
        read_key();
    });
    EXPECT_EQ(done, "II|O|O");
    EXPECT_EQ(status, 0);
}

TEST(GraphicsSwitch, OnlyTheExactWordsStartAndStopDoAnything) {
    GameDir dir;
    const auto run = run_with("", [] {
        for (const char* word : {"Start", "start ", "", "START", "sta", "Stop", "stop "}) {
            graphics_switch(word);
        }
        graphics_switch("start");
        graphics_switch("stop");
    });
    ASSERT_EQ(run.status, 0);
    // The seven near misses must leave no line: two come from start, one from stop and one from
    // the exit. The count is asserted first because the lines below index the trace.
    ASSERT_EQ(run.trace.size(), 4u);
    EXPECT_EQ(run.trace[0], "0.000 detectgraph 9 2");
    EXPECT_EQ(run.trace[1], "0.000 initgraph 9 2 \"\"");
    EXPECT_EQ(run.trace[2], "0.000 closegraph");
    EXPECT_EQ(run.trace[3], "0.000 exit 0");
}

using GraphicsMode = test::NullPlatform;

TEST_F(GraphicsMode, LeavingItKeepsTheLastPictureAndReturnsToTextMode) {
    const int mode_before = bios_video_mode();
    start_graphics();
    const int mode_during = bios_video_mode();
    setcolor(14);
    line(0, 5, 639, 5);
    closegraph();
    const int mode_after = bios_video_mode();
    // In the BIOS's numbering 0x03 is colour text and 0x12 is 640 by 480 in 16 colours.
    EXPECT_EQ(mode_before, 0x03);
    EXPECT_EQ(mode_during, 0x12);
    EXPECT_EQ(mode_after, 0x03);
    // The point lies on the line drawn in colour 14 and is read after closegraph, so the picture
    // must have survived the switch.
    EXPECT_EQ(pixel(320, 5), 14);
}

}  // namespace
}  // namespace pelzak
