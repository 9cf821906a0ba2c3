// A click whose press and release the window finds together, on a row that is not selected yet,
// at whichever of the dialog's polls the window's event pump hands it over: it changes the row's
// value as a held click does, and the bar moves to the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_kit/input_queue.h"
#include "runs/run.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/player_input_host.h"

namespace pelzak {
namespace {

using test::PlayerPump;
using test::PlayerStep;
using Kind = PlayerStep::Kind;

struct RowClick {
    const char* name;
    int from_y;  // where the pointer rests first: another row, whose button tests the dialog makes
    int to_y;    // the clicked row
    std::uint8_t button;
    const char* sound;  // the values saved
    int level;
    int countdown;
};

void PrintTo(const RowClick& c, std::ostream* os) {
    *os << c.name;
}

// The player opens the options by keys, rests the pointer on one row, moves to another and
// clicks there: the move found by the same pump as the click, or by the one before, `calls` of
// the program's polls earlier. Then Esc and Esc.
std::vector<PlayerPump> player(const RowClick& c, int calls, bool move_with_click) {
    const PlayerStep down{.kind = Kind::key, .scan = 80};
    const PlayerStep enter{.kind = Kind::key, .code = 13, .scan = 28};
    const PlayerStep esc{.kind = Kind::key, .code = 27, .scan = 1};
    const PlayerStep move{.kind = Kind::move, .x = 250, .y = c.to_y};
    const PlayerStep press{.kind = Kind::press, .button = c.button};
    const PlayerStep release{.kind = Kind::release, .button = c.button};
    std::vector<PlayerPump> pumps{
        {{down}, 3},
        {{down}, 3},
        {{enter}, 3},
        {{{.kind = Kind::move, .x = 250, .y = c.from_y}}, 3},
    };
    if (move_with_click) {
        pumps.push_back({{move, press, release}, calls});
    } else {
        pumps.push_back({{move}, 3});
        pumps.push_back({{press, release}, calls});
    }
    pumps.push_back({{esc}, 20});
    pumps.push_back({{esc}, 3});
    return pumps;
}

class ClickAtAnyPoll : public ::testing::TestWithParam<RowClick> {};

TEST_P(ClickAtAnyPoll, ChangesTheValueOnce) {
    const RowClick& c = GetParam();
    // Two rounds of the dialog's polls (the pointer's x and y, the button tests, the keyboard).
    for (const bool move_with_click : {true, false}) {
        for (int calls = 1; calls <= 12; ++calls) {
            SCOPED_TRACE(std::string(move_with_click ? "with the move, " : "after the move, ") +
                         std::to_string(calls) + " polls on");
            test::GameDir dir;
            dir.write_settings("Tak", 5, 3, "Ala", 120);
            test::PlayerInputHost host(player(c, calls, move_with_click));
            ASSERT_EQ(run_program(host, program_main), 0);
            EXPECT_EQ(dir.read("pelzak.ini"),
                      test::settings_bytes(c.sound, c.level, c.countdown, "Ala", 120));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ClickAtAnyPoll,
    ::testing::Values(
        RowClick{"level_left_from_countdown", 242, 222, button_bit_left, "Tak", 4, 3},
        RowClick{"level_right_from_countdown", 242, 222, button_bit_right, "Tak", 6, 3},
        RowClick{"countdown_left_from_level", 222, 242, button_bit_left, "Tak", 5, 2},
        RowClick{"sound_left_from_level", 222, 202, button_bit_left, "Nie", 5, 3},
        RowClick{"sound_right_from_countdown", 242, 202, button_bit_right, "Nie", 5, 3},
        RowClick{"level_left_from_sound", 202, 222, button_bit_left, "Tak", 4, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
