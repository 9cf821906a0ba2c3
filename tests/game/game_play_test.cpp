// One whole game on the simulated PC: the countdown, the turns, steering, collisions, eating,
// the keys with their own meaning, the score and the end comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/food.h"
#include "game/game_state.h"
#include "game_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::before_turn;
using test::board_picture;
using test::calls;
using test::GameDir;
using test::GameSetup;
using test::operator+;
using test::picture_of;
using test::play;
using test::row_cells;
using test::Script;

constexpr int noon = 12 * 360000;

// With sound off and level 10 every turn waits 50 ms and nothing else does.
std::size_t turns(const sim::SimRun& run) {
    return calls(run, "delay_ms 50").size();
}

bool entered_name(const sim::SimRun& run) {
    for (const auto& line : calls(run, "outtextxy"))
        if (line.find("\"Wpisz imie :\"") != std::string::npos) return true;
    return false;
}

// The trace from the erasing of the countdown on, without the times of day it was read.
std::vector<std::string> trace_after_countdown(const sim::SimRun& run) {
    std::vector<std::string> rest;
    bool after = false;
    for (const auto& line : run.trace) {
        if (after) rest.push_back(line);
        if (line.ends_with(" line 10 247 330 247")) after = true;
    }
    return rest;
}

std::vector<std::string> without_key_reads(const std::vector<std::string>& trace) {
    std::vector<std::string> kept;
    for (const auto& line : trace)
        if (line.find(" read_key ") == std::string::npos) kept.push_back(line);
    return kept;
}

// The first food with the default clock, placed when the first snake has ten segments.
CellPos default_first_food() {
    return test::predict_food(noon + 75, [](CellPos p) { return p.row == 21 && p.column <= 10; });
}

// ---- Countdown

TEST(Countdown, StepsEvery700MillisecondsThenErasesLabelAndNumber) {
    GameDir dir;
    GameSetup setup;
    setup.countdown = 3;
    std::int16_t countdown_after = 0;
    const auto run = test::run_with("", [&] {
        test::start_game_screen(setup);
        play_game();
        countdown_after = settings.countdown;
    });
    ASSERT_EQ(run.status, 0);
    const auto numbers = calls(run, "outtextxy 300 225");
    ASSERT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers[0], "0.000 outtextxy 300 225 \"3\"");
    EXPECT_EQ(numbers[1], "700.000 outtextxy 300 225 \"2\"");
    EXPECT_EQ(numbers[2], "1400.001 outtextxy 300 225 \"1\"");
    EXPECT_EQ(numbers[3], "2100.002 outtextxy 300 225 \"0\"");
    EXPECT_EQ(countdown_after, 3);

    // Each step: the number's place erased row by row, then the new number in yellow.
    const auto zero = std::find(run.trace.begin(), run.trace.end(), numbers[3]);
    ASSERT_GE(zero - run.trace.begin(), 33);
    std::size_t i = static_cast<std::size_t>(zero - run.trace.begin()) - 33;
    EXPECT_EQ(test::call_of(run.trace[i]), "setcolor 0");
    for (int y = 225; y <= 255; ++y)
        EXPECT_EQ(test::call_of(run.trace[++i]),
                  "line 300 " + std::to_string(y) + " 330 " + std::to_string(y));
    EXPECT_EQ(test::call_of(run.trace[++i]), "setcolor 14");
    EXPECT_EQ(test::call_of(run.trace[++i]), "outtextxy 300 225 \"0\"");
    // Then label and number go at once, before the first turn's snake.
    EXPECT_EQ(test::call_of(run.trace[++i]), "setcolor 0");
    for (int y = 225; y <= 247; ++y)
        EXPECT_EQ(test::call_of(run.trace[++i]),
                  "line 10 " + std::to_string(y) + " 330 " + std::to_string(y));
    EXPECT_EQ(test::call_of(run.trace[++i]), "setcolor 14");  // draw_snake

    const auto label = calls(run, "outtextxy 100 225");
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0], "0.000 outtextxy 100 225 \"Zaczynam odliczanie :\"");
}

struct CountCase {
    const char* name;
    std::int16_t countdown;
    int key_ms;  // a key that cuts the count short; -1: none
    std::vector<std::string> shown;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class CountdownTexts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountdownTexts, ShowAtMostTwoCharactersAndRunBelowZeroUntilAKey) {
    GameDir dir;
    const CountCase c = GetParam();
    GameSetup setup;
    setup.countdown = c.countdown;
    const std::string script = c.key_ms < 0 ? "" : Script().at(c.key_ms, "key a").text();
    const auto run = play(script, setup);
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> shown;
    for (const auto& line : calls(run, "outtextxy 300 225")) {
        const auto quote = line.find('"');
        shown.push_back(line.substr(quote + 1, line.size() - quote - 2));
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CountdownTexts,
    ::testing::Values(CountCase{"one", 1, -1, {"1", "0"}},
                      CountCase{"hundred", 100, 800, {"10", "99", "98"}},
                      CountCase{"minus_five", -5, 1000, {"-5", "-6", "-7"}},
                      CountCase{"minus_fifteen", -15, 500, {"-1", "-1"}},
                      CountCase{"zero_runs_below", 0, 1500, {"0", "-1", "-2", "-3"}}),
    [](const auto& info) { return std::string(info.param.name); });

class CountdownKey : public ::testing::TestWithParam<const char*> {};

// A countdown of 3 cut short at its first step ends when a countdown of 1 would; from then on
// the game is the same as without the key: Esc does not end it, a cursor key does not steer,
// and an extended key's scan code (here even one that reads as Esc or Enter) is gone.
TEST_P(CountdownKey, CutsTheCountShortAndDoesNothingElse) {
    GameDir dir;
    GameSetup three;
    three.countdown = 3;
    std::int16_t countdown_after = 0;
    const auto keyed = test::run_with(std::string("wait 300\n") + GetParam() + "\n", [&] {
        test::start_game_screen(three);
        play_game();
        countdown_after = settings.countdown;
    });
    const auto plain = play("");
    ASSERT_EQ(keyed.status, 0);
    EXPECT_EQ(countdown_after, 3);
    EXPECT_EQ(calls(keyed, "outtextxy 300 225").size(), 2u);  // "3", then "2" at 700 ms
    EXPECT_EQ(trace_after_countdown(keyed), trace_after_countdown(plain));
    EXPECT_EQ(turns(keyed), 13u);
}

INSTANTIATE_TEST_SUITE_P(Keys, CountdownKey,
                         ::testing::Values("key Esc", "key Up", "key Enter", "code 0 27",
                                           "code 0 13", "key Alt+X"));

// ---- The first turns

TEST(FirstTurn, DrawsNineSegmentsBeforeAnyFood) {
    GameDir dir;
    // Enter read in the first turn pauses it after the drawing and the wait: the script ends.
    const auto run = play(Script().at(740, "key Enter").text());
    ASSERT_TRUE(run.script_ended);
    EXPECT_EQ(board_picture(run), picture_of(row_cells(21, 1, 9)));
    for (std::uint8_t c = 1; c < 9; ++c)
        EXPECT_EQ(test::gap_colour(run, {c, 21}, {static_cast<std::uint8_t>(c + 1), 21}), 14);
    // The head and the segment behind it: one solid block 43 pixels wide and 21 high.
    for (int y = 450; y <= 470; ++y)
        for (int x = 164; x <= 206; ++x)
            ASSERT_EQ(run.pixel(x, y), 14) << x << ", " << y;
    EXPECT_TRUE(calls(run, "random_below").empty());
    for (int y = 44; y <= 59; ++y)
        for (int x = 500; x <= 638; ++x)
            ASSERT_EQ(run.pixel(x, y), 0);  // the score box is still empty
    // 9 squares of 21 rows and 8 connectors, nothing else drawn in the turn.
    const auto after = trace_after_countdown(run);
    std::size_t lines = 0;
    for (const auto& line : after) {
        if (line.find(" delay_ms ") != std::string::npos) break;
        lines += line.find(" line ") != std::string::npos;
    }
    EXPECT_EQ(lines, 9u * 21u + 8u);
}

TEST(FirstTurn, EndsWithTenSegmentsTheFirstFoodAScoreOfZeroAndTheFoodSound) {
    GameDir dir;
    GameSetup setup;
    setup.sound = "Tak";
    // Paused in the second turn: the screen shows what the first turn left, redrawn.
    const auto run = play(Script().at(before_turn(2), "key Enter").text(), setup);
    ASSERT_TRUE(run.script_ended);
    const CellPos food = default_first_food();
    EXPECT_EQ(board_picture(run), picture_of(row_cells(21, 1, 10) + std::vector{food}));
    const auto scores = calls(run, "outtextxy 500 44");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0], "750.002 outtextxy 500 44 \"0\"");
    int grey = 0;
    for (int y = 44; y <= 59; ++y)
        for (int x = 500; x <= 638; ++x)
            grey += run.pixel(x, y) == 7;
    EXPECT_GT(grey, 0);  // the "0" in light grey
    ASSERT_EQ(calls(run, "reseed_random").size(), 1u);
    EXPECT_EQ(calls(run, "reseed_random")[0], "750.002 reseed_random");
    ASSERT_EQ(run.speaker.size(), 4u);
    EXPECT_EQ(run.speaker[0].time_us, 750'002);
}

struct FoodCase {
    const char* name;
    CellPos food;
    CellPos neighbour;  // the snake's segment beside it
};

void PrintTo(const FoodCase& c, std::ostream* os) {
    *os << c.name;
}

class FoodBesideSnake : public ::testing::TestWithParam<FoodCase> {};

TEST_P(FoodBesideSnake, IsNeverJoinedByAConnector) {
    GameDir dir;
    const FoodCase c = GetParam();
    const int start = test::start_clock_for_first_food(75, c.food);
    ASSERT_GE(start, 0);
    sim::SimOptions options;
    options.clock = test::clock_text(start);
    const auto run = play(Script().at(before_turn(2), "key Enter").text(), {}, options);
    ASSERT_TRUE(run.script_ended);
    EXPECT_EQ(test::cell_colour(run, c.food), 14);
    EXPECT_EQ(test::cell_colour(run, c.neighbour), 14);
    EXPECT_EQ(test::gap_colour(run, c.food, c.neighbour), 0);
}

INSTANTIATE_TEST_SUITE_P(Places, FoodBesideSnake,
                         ::testing::Values(FoodCase{"ahead_of_the_head", {11, 21}, {10, 21}},
                                           FoodCase{"above_the_body", {5, 20}, {5, 21}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Food placement

struct DrawCase {
    const char* name;
    // What the first random numbers after the reseed must be for the case to show.
    bool (*first_draws)(test::RandomFormula&);
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class FoodPlacement : public ::testing::TestWithParam<DrawCase> {};

// A clock is chosen so that the first draws after the reseed give a 0 or a taken cell: the
// food still goes where the formula's later draws put it, and no further number is drawn.
TEST_P(FoodPlacement, DrawsAgainForAZeroAndForATakenCell) {
    GameDir dir;
    const DrawCase c = GetParam();
    int start = -1;
    for (int cs = noon; cs < noon + 60000 && start < 0; ++cs) {
        test::RandomFormula random(cs + 75);
        if (c.first_draws(random)) start = cs;
    }
    ASSERT_GE(start, 0);
    sim::SimOptions options;
    options.clock = test::clock_text(start);
    const auto run = play(Script().at(before_turn(2), "key Enter").text(), {}, options);
    ASSERT_TRUE(run.script_ended);
    int draws = 0;
    const CellPos food = test::predict_food(
        start + 75, [](CellPos p) { return p.row == 21 && p.column <= 10; }, &draws);
    EXPECT_EQ(board_picture(run), picture_of(row_cells(21, 1, 10) + std::vector{food}));
    const auto numbers = calls(run, "random_below");
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(draws));
    EXPECT_GT(draws, 2);
    test::RandomFormula random(start + 75);
    for (const auto& line : numbers)
        EXPECT_EQ(test::call_of(line), "random_below 22 " + std::to_string(random.below(22)));
    EXPECT_EQ(test::call_of(numbers.back()), "random_below 22 " + std::to_string(food.row));
}

INSTANTIATE_TEST_SUITE_P(
    Redraws, FoodPlacement,
    ::testing::Values(
        DrawCase{"column_zero", [](test::RandomFormula& r) { return r.below(22) == 0; }},
        DrawCase{"row_zero",
                 [](test::RandomFormula& r) { return r.below(22) != 0 && r.below(22) == 0; }},
        DrawCase{"head_cell",
                 [](test::RandomFormula& r) { return r.below(22) == 10 && r.below(22) == 21; }},
        DrawCase{"body_cell",
                 [](test::RandomFormula& r) {
                     const int c = r.below(22);
                     return c >= 1 && c <= 9 && r.below(22) == 21;
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

struct WaitCase {
    std::int16_t level;
    std::uint16_t wait_ms;  // 0: no wait at all
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.wait_ms << " ms";
}

// "level_7", "level_minus_3": a level as a test's name.
std::string level_name(std::int16_t level) {
    return level < 0 ? "level_minus_" + std::to_string(-level) : "level_" + std::to_string(level);
}

class TurnWait : public ::testing::TestWithParam<WaitCase> {};

TEST_P(TurnWait, FollowsTheLevel) {
    GameDir dir;
    const WaitCase c = GetParam();
    GameSetup setup;
    setup.level = c.level;
    const auto run = play("", setup);
    ASSERT_EQ(run.status, 0);
    // The waits after the countdown: the first turn's, the food's 150 ms, the second turn's.
    std::vector<std::string> waits;
    for (const auto& line : trace_after_countdown(run))
        if (line.find(" delay_ms ") != std::string::npos && waits.size() < 3)
            waits.push_back(test::call_of(line));
    const std::string turn = "delay_ms " + std::to_string(c.wait_ms);
    const std::vector<std::string> expected =
        c.wait_ms == 0 ? std::vector<std::string>{"delay_ms 150", "delay_ms 200"}
                       : std::vector<std::string>{turn, "delay_ms 150", turn};
    EXPECT_EQ(waits, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, TurnWait,
                         ::testing::Values(WaitCase{1, 450}, WaitCase{2, 400}, WaitCase{3, 350},
                                           WaitCase{4, 300}, WaitCase{5, 250}, WaitCase{6, 200},
                                           WaitCase{7, 150}, WaitCase{8, 100}, WaitCase{9, 75},
                                           WaitCase{10, 50}, WaitCase{0, 0}, WaitCase{11, 0},
                                           WaitCase{-1, 0}, WaitCase{-32768, 0}),
                         [](const auto& info) { return level_name(info.param.level); });

// ---- Steering

struct TurnKey {
    int turn;
    const char* key;
};

std::string keys_script(const std::vector<TurnKey>& keys) {
    Script script;
    for (const auto& k : keys)
        script.at(before_turn(k.turn), std::string("key ") + k.key);
    return script.text();
}

struct OppositeCase {
    const char* name;
    std::vector<TurnKey> base;
    TurnKey opposite;
};

void PrintTo(const OppositeCase& c, std::ostream* os) {
    *os << c.name;
}

class OppositeKey : public ::testing::TestWithParam<OppositeCase> {};

TEST_P(OppositeKey, ChangesNothing) {
    GameDir dir;
    const OppositeCase c = GetParam();
    auto with = c.base;
    with.push_back(c.opposite);
    const auto base = play(keys_script(c.base));
    const auto opposite = play(keys_script(with));
    ASSERT_EQ(base.status, 0);
    ASSERT_EQ(opposite.status, 0);
    EXPECT_EQ(without_key_reads(opposite.trace), without_key_reads(base.trace));
    EXPECT_EQ(board_picture(opposite), board_picture(base));
}

INSTANTIATE_TEST_SUITE_P(
    FourDirections, OppositeKey,
    ::testing::Values(OppositeCase{"left_while_right", {}, {2, "Left"}},
                      OppositeCase{"down_while_up", {{2, "Up"}}, {3, "Down"}},
                      OppositeCase{"right_while_left", {{2, "Up"}, {3, "Left"}}, {4, "Right"}},
                      OppositeCase{
                          "up_while_down", {{2, "Up"}, {8, "Left"}, {9, "Down"}}, {10, "Up"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Steering, TwoKeysInOneTurnActInTwoTurns) {
    GameDir dir;
    const auto together = play(Script().at(before_turn(2), "key Up Left").text());
    const auto apart = play(keys_script({{2, "Up"}, {3, "Left"}}));
    ASSERT_EQ(together.status, 0);
    EXPECT_EQ(together.trace, apart.trace);
    // Up in turn 2, left from turn 3 on, off the left edge in turn 12.
    EXPECT_EQ(turns(together), 12u);
    EXPECT_EQ(board_picture(together),
              picture_of(row_cells(20, 1, 10) + std::vector{default_first_food()}));
}

// ---- The end of a game

struct EndCase {
    const char* name;
    std::vector<TurnKey> keys;
    std::size_t turns;
    std::vector<CellPos> last_picture;  // the snake as drawn at the start of the last turn
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class GameEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameEnd, ComesInTheRightTurnAndLeavesTheLastMoveUndrawn) {
    GameDir dir;
    const EndCase c = GetParam();
    const auto run = play(keys_script(c.keys));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(turns(run), c.turns);
    EXPECT_EQ(board_picture(run), picture_of(c.last_picture + std::vector{default_first_food()}));
    // The head never left the board: nothing is lit between the board and the frame.
    for (int y = 2; y <= 478; ++y)
        for (int x = 2; x <= 478; ++x)
            if (x < 10 || x > 470 || y < 10 || y > 470) {
                ASSERT_EQ(run.pixel(x, y), 0);
            }
    EXPECT_FALSE(entered_name(run));
    EXPECT_EQ(calls(run, "delay_ms 200").size(), 1u);  // the silent game-over jingle
}

INSTANTIATE_TEST_SUITE_P(
    EdgesAndBody, GameEnd,
    ::testing::Values(
        EndCase{"right_edge", {}, 13, row_cells(21, 12, 21)},
        EndCase{"bottom_edge", {{2, "Down"}}, 2, row_cells(21, 1, 10)},
        EndCase{"top_edge", {{2, "Up"}}, 22, test::column_cells(10, 1, 10)},
        EndCase{"left_edge", {{2, "Up"}, {3, "Left"}}, 12, row_cells(20, 1, 10)},
        EndCase{"body",
                {{2, "Up"}, {3, "Left"}, {4, "Down"}},
                4,
                row_cells(21, 3, 10) + row_cells(20, 9, 10)},
        // Into the cell that the tail holds at the start of the turn, though it would leave it.
        EndCase{"tail_cell",
                {{2, "Up"}, {3, "Left"}, {7, "Down"}},
                7,
                row_cells(21, 6, 10) + row_cells(20, 6, 10)},
        // One turn later that cell is free: down into it, then off the bottom edge.
        EndCase{"behind_the_tail",
                {{2, "Up"}, {3, "Left"}, {8, "Down"}},
                9,
                row_cells(21, 5, 5) + row_cells(20, 5, 10) + row_cells(21, 8, 10)},
        // Esc: the turn's move and the tail's erasing still happen, undrawn.
        EndCase{"esc", {{2, "Esc"}}, 2, row_cells(21, 2, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Eating

struct LevelCase {
    std::int16_t level;
    int wait_ms;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level << ", " << c.wait_ms << " ms";
}

class Eating : public ::testing::TestWithParam<LevelCase> {};

// The first food straight ahead at (13, 21) is eaten in turn 4: the tail stays, new food comes
// in the same turn where the random formula puts it, and the score rises by the level.
TEST_P(Eating, GrowsTheSnakePlacesNewFoodAndAddsTheLevel) {
    GameDir dir;
    const LevelCase c = GetParam();
    const int first_ms = 700 + c.wait_ms;
    const int start = test::start_clock_for_first_food(first_ms / 10, {13, 21});
    ASSERT_GE(start, 0);
    sim::SimOptions options;
    options.clock = test::clock_text(start);
    GameSetup setup;
    setup.level = c.level;
    const int eat_ms = 850 + 4 * c.wait_ms;     // turn 4 takes its key and eats
    const int fifth_ms = 1000 + 5 * c.wait_ms;  // turn 5 takes its key
    const auto run = play(Script().at(fifth_ms - 10, "key Enter").text(), setup, options);
    ASSERT_TRUE(run.script_ended);

    const auto snake = row_cells(21, 3, 13);
    const CellPos food = test::predict_food(start + eat_ms / 10, [&snake](CellPos p) {
        return std::find(snake.begin(), snake.end(), p) != snake.end();
    });
    EXPECT_EQ(board_picture(run), picture_of(snake + std::vector{food}));
    const auto scores = calls(run, "outtextxy 500 44");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(test::call_of(scores[0]), "outtextxy 500 44 \"0\"");
    EXPECT_EQ(test::call_of(scores[1]), "outtextxy 500 44 \"" + std::to_string(c.level) + "\"");
    EXPECT_EQ(calls(run, "reseed_random").size(), 2u);
    EXPECT_EQ(static_cast<int>(test::time_ms_of(calls(run, "reseed_random")[1])), eat_ms);
}

INSTANTIATE_TEST_SUITE_P(Levels, Eating,
                         ::testing::Values(LevelCase{1, 450}, LevelCase{7, 150}, LevelCase{10, 50},
                                           LevelCase{0, 0}, LevelCase{-3, 0}, LevelCase{11, 0}),
                         [](const auto& info) { return level_name(info.param.level); });

TEST(Eating, TheScoreIsASixteenBitProduct) {
    GameDir dir;
    std::int16_t score = 0;
    const auto run = test::run_with("", [&score] {
        GameSetup setup;
        setup.level = 10000;
        test::start_game_screen(setup);
        GameState game;
        set_up_board(game);
        game.foodCount = 5;
        place_food(game);
        score = settings.score;
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(score, -5536);  // 6 × 10000 = 60000, two's complement in 16 bits
    EXPECT_EQ(test::call_of(calls(run, "outtextxy 500 44").at(0)), "outtextxy 500 44 \"-5536\"");
}

class KeepLength : public ::testing::TestWithParam<int> {};

// Alt+X once: the snake eats at (13, 21) in turn 4 but keeps ten segments, the score goes on.
// Alt+X twice switches it off again.
TEST_P(KeepLength, SwitchesWithAltXAndKeepsTheLengthWhenEating) {
    GameDir dir;
    const int presses = GetParam();
    const int start = test::start_clock_for_first_food(75, {13, 21});
    sim::SimOptions options;
    options.clock = test::clock_text(start);
    Script script;
    for (int i = 0; i < presses; ++i)
        script.at(before_turn(2 + i), "key Alt+X");
    script.at(1000 + 5 * 50 - 10, "key Enter");
    const auto run = play(script.text(), {}, options);
    ASSERT_TRUE(run.script_ended);
    const auto snake = presses == 1 ? row_cells(21, 4, 13) : row_cells(21, 3, 13);
    const CellPos food = test::predict_food(start + 105, [&snake](CellPos p) {
        return std::find(snake.begin(), snake.end(), p) != snake.end();
    });
    EXPECT_EQ(board_picture(run), picture_of(snake + std::vector{food}));
    EXPECT_EQ(test::call_of(calls(run, "outtextxy 500 44").at(1)), "outtextxy 500 44 \"10\"");
}

INSTANTIATE_TEST_SUITE_P(Presses, KeepLength, ::testing::Values(1, 2), [](const auto& info) {
    return info.param == 1 ? std::string("once_on") : std::string("twice_off_again");
});

TEST(KeepLength, ErasesTheTailAlsoInTheLastTurn) {
    GameDir dir;
    const auto run = play(keys_script({{2, "Alt+X"}}));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(turns(run), 13u);
    EXPECT_EQ(board_picture(run),
              picture_of(row_cells(21, 13, 21) + std::vector{default_first_food()}));
}

// ---- Enter's pause

struct PauseCase {
    const char* name;
    std::vector<std::pair<int, const char*>> resumes;  // time and key of each resumption
    std::size_t turns;
};

void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.name;
}

class Pause : public ::testing::TestWithParam<PauseCase> {};

// Enter in turn 2 stops the game after the wait and before the move; nothing is called until
// the key that resumes it, which is then taken in the next turn.
TEST_P(Pause, HoldsTheTurnBeforeItsMoveUntilAKeyWaits) {
    GameDir dir;
    const PauseCase c = GetParam();
    Script script;
    script.at(before_turn(2), "key Enter");
    for (const auto& [ms, key] : c.resumes)
        script.at(ms, std::string("key ") + key);
    const auto run = play(script.text());
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(turns(run), c.turns);
    // Each pause: Enter read after a turn's wait, then no call until the resumption, and the
    // first call then is the turn's move erasing the tail.
    std::size_t found = 0;
    for (std::size_t i = 0; i + 1 < run.trace.size(); ++i) {
        const double gap = test::time_ms_of(run.trace[i + 1]) - test::time_ms_of(run.trace[i]);
        if (gap < 1000) continue;
        ASSERT_LT(found, c.resumes.size());
        EXPECT_EQ(test::call_of(run.trace[i]), "read_key 13");
        EXPECT_EQ(static_cast<int>(test::time_ms_of(run.trace[i + 1])), c.resumes[found].first);
        EXPECT_EQ(test::call_of(run.trace[i + 1]), "setcolor 0");
        ++found;
    }
    EXPECT_EQ(found, c.resumes.size());
}

INSTANTIATE_TEST_SUITE_P(
    ResumeKeys, Pause,
    ::testing::Values(PauseCase{"any_key", {{5000, "a"}}, 13},
                      PauseCase{"enter_pauses_again", {{5000, "Enter"}, {9000, "a"}}, 13},
                      PauseCase{"esc_ends_one_turn_later", {{5000, "Esc"}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The end comparison

struct BestCase {
    const char* name;
    std::int16_t best_score;
    bool eat;  // eat the food at (13, 21) with Esc in that turn: a score of 10
    bool new_best;
};

void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class EndComparison : public ::testing::TestWithParam<BestCase> {};

TEST_P(EndComparison, AsksForTheNameOnlyAboveTheBestScore) {
    GameDir dir;
    const BestCase c = GetParam();
    GameSetup setup;
    setup.bestScore = c.best_score;
    sim::SimOptions options;
    Script script;
    if (c.eat) {
        options.clock = test::clock_text(test::start_clock_for_first_food(75, {13, 21}));
        script.at(before_turn(4), "key Esc");
    }
    script.at(20000, "key Enter");  // the name, when asked for
    std::int16_t best_after = 0;
    const auto run = test::run_with(
        script.text(),
        [&] {
            test::start_game_screen(setup);
            play_game();
            best_after = settings.bestScore;
        },
        options);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(entered_name(run), c.new_best);
    EXPECT_EQ(best_after, c.new_best ? (c.eat ? 10 : 0) : c.best_score);
}

INSTANTIATE_TEST_SUITE_P(Scores, EndComparison,
                         ::testing::Values(BestCase{"zero_equal_to_zero", 0, false, false},
                                           BestCase{"zero_above_minus_one", -1, false, true},
                                           BestCase{"ten_equal_to_ten", 10, true, false},
                                           BestCase{"ten_above_nine", 9, true, true},
                                           BestCase{"zero_below_large", 32767, false, false},
                                           BestCase{"zero_above_most_negative", -32768, false,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndComparison, KeysTypedDuringTheJingleAreTheFirstOfTheName) {
    GameDir dir;
    GameSetup setup;
    setup.sound = "Tak";
    setup.bestScore = -1;
    std::string name;
    // The game hits the right edge in turn 13 (read at 1500 ms); the jingle lasts 350 ms.
    const auto run = test::run_with("wait 1600\ntype Jo\nwait 2000\nkey Enter\n", [&] {
        test::start_game_screen(setup);
        play_game();
        name = settings.bestName;
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(name, "Jo");
}

}  // namespace
}  // namespace pelzak
