// The recorder on the window's event path: input enters the platform as the host's pump finds
// it, and the replay ties it to the hand-over point at which the program takes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/own/machine_core.h"
#include "pc/platform.h"
#include "runs/replay_host.h"
#include "runs/run.h"
#include "support/player_input_host.h"

namespace pelzak {
namespace {

using test::PlayerInputHost;
using test::PlayerPump;
using test::PlayerStep;

// A program waiting on the pointer and the keyboard, as the menu does: the pointer's x, its y
// (which takes no input, so that it goes with the x), then the keyboard, round after round.
void pointer_and_keys() {
    mouse_reset();
    for (int round = 0; round < 6; ++round) {
        (void)mouse_x();
        (void)mouse_y();
        (void)key_pressed();
    }
}

// The same program that ends straight after a y.
void ends_after_the_y() {
    mouse_reset();
    (void)mouse_x();
    (void)mouse_y();
}

// The player moves the pointer during the program's call number call (polls and waits counted
// from 1); the host closes the window at the next call.
std::vector<PlayerPump> move_at_call(int call) {
    PlayerStep move;
    move.kind = PlayerStep::Kind::move;
    move.x = 100;
    move.y = 50;
    return {PlayerPump{{move}, call}};
}

// The third round's y: every poll is idle by then. The move enters there, but the first poll
// that takes input after it is the keyboard's, which the replay must name to hand it over.
TEST(RecordedInput, AMoveThatEntersAtAPollTakingNoneIsRecordedWhereItIsTaken) {
    PlayerInputHost player(move_at_call(8));
    Replay replay;
    RecordingHost recording(player, replay);
    const int status = run_program(recording, pointer_and_keys);

    ASSERT_EQ(replay.events.size(), 2U);  // the move, then the close
    const ReplayEvent& move = replay.events[0];
    EXPECT_EQ(move.event.kind, InputEvent::Kind::pointer);
    EXPECT_TRUE(move.idle);
    EXPECT_EQ(move.site, poll_key_pressed);
    EXPECT_EQ(replay.events[1].handover, move.handover);
    EXPECT_EQ(replay.events[1].event.kind, InputEvent::Kind::close);

    // Played back, the program takes both at the same poll and ends as it did.
    PlayerInputHost idle_player({});
    ReplayingHost replaying(idle_player, replay);
    const int replayed = replaying.finish(run_program(replaying, pointer_and_keys));
    EXPECT_EQ(replayed, status) << replaying.departure();
    EXPECT_TRUE(replaying.departure().empty()) << replaying.departure();
}

// Input the program never took is no input of the run's: a replay holding it would wait for a
// taking that never comes.
TEST(RecordedInput, InputThatEnteredButWasNeverTakenIsNotRecorded) {
    PlayerInputHost player(move_at_call(2));
    Replay replay;
    RecordingHost recording(player, replay);
    const int status = run_program(recording, ends_after_the_y);
    EXPECT_TRUE(replay.events.empty());

    PlayerInputHost idle_player({});
    ReplayingHost replaying(idle_player, replay);
    EXPECT_EQ(replaying.finish(run_program(replaying, ends_after_the_y)), status)
        << replaying.departure();
}

}  // namespace
}  // namespace pelzak
