// A snake that fills the whole board: no cell is left for the food, and the game ends there.
#include <gtest/gtest.h>

#include <vector>

#include "game/board_check.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/game_turns.h"
#include "game_run.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::calls;
using test::GameDir;
using test::GameSetup;

// Every cell once: the bottom row left to right, the next one right to left, and so on up to
// the top row, which runs left to right and ends at (21, 1).
std::vector<CellPos> serpentine() {
    std::vector<CellPos> path;
    for (int r = board_size; r >= 1; --r) {
        const bool rightwards = (board_size - r) % 2 == 0;
        for (int i = 1; i <= board_size; ++i) {
            const int c = rightwards ? i : board_size + 1 - i;
            path.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});
        }
    }
    return path;
}

// The snake on the first 440 cells of the path, heading right at (20, 1), the food on the last.
GameState nearly_full_board() {
    const auto path = serpentine();
    GameState game;
    for (std::size_t i = 0; i + 2 < path.size(); ++i)
        game.board.at(path[i]) = link_to(path[i + 1]);
    game.tail = path.front();
    game.head = path[path.size() - 2];
    game.board.at(path.back()) = food_cell;
    game.direction = dir_right;
    game.foodNeeded = false;
    game.foodCount = 100;
    return game;
}

struct FullCase {
    const char* name;
    std::int16_t best_score;
    bool new_best;
};

void PrintTo(const FullCase& c, std::ostream* os) {
    *os << c.name;
}

class FullBoard : public ::testing::TestWithParam<FullCase> {};

// The head eats the last food: the food counts, no cell is left, and the game ends in that
// turn with the usual comparison and jingle instead of drawing random cells for ever.
TEST_P(FullBoard, EndsTheGameWhenNoCellIsLeftForTheFood) {
    GameDir dir;
    const FullCase c = GetParam();
    GameState game = nearly_full_board();
    ASSERT_EQ(board_fault(game), "");
    std::int16_t score = 0;
    std::int16_t best = 0;
    const auto run = test::run_with("wait 5000\nkey Enter\n", [&] {
        GameSetup setup;
        setup.sound = "Tak";
        setup.bestScore = c.best_score;
        test::start_game_screen(setup);
        draw_cell({21, 1}, 14);
        play_turns(game);
        end_game();
        score = settings.score;
        best = settings.bestScore;
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.head, (CellPos{21, 1}));
    EXPECT_EQ(game.board.at(game.head), food_cell);
    EXPECT_EQ(board_fault(game), "");
    EXPECT_EQ(game.foodCount, 101);
    EXPECT_EQ(score, 1010);
    EXPECT_EQ(test::call_of(calls(run, "outtextxy 500 44").at(0)), "outtextxy 500 44 \"1010\"");
    EXPECT_TRUE(calls(run, "reseed_random").empty());
    EXPECT_TRUE(calls(run, "random_below").empty());
    // One turn: the snake, whose tail stays at (1, 21), is drawn once.
    EXPECT_EQ(calls(run, "line 10 450 30 450").size(), 1u);
    // No food jingle: the end's jingle alone.
    ASSERT_EQ(run.speaker.size(), c.new_best ? 6u : 4u);
    EXPECT_EQ(run.speaker.back().time_us - run.speaker.front().time_us,
              c.new_best ? 350'000 : 200'000);
    EXPECT_EQ(run.speaker[c.new_best ? 4 : 2].divisor, c.new_best ? 149 : 298);
    EXPECT_EQ(best, c.new_best ? 1010 : c.best_score);
}

INSTANTIATE_TEST_SUITE_P(Ends, FullBoard,
                         ::testing::Values(FullCase{"game_over", 5000, false},
                                           FullCase{"new_best", 1000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With keepLength on the tail leaves as the head eats: its cell is the only free one, and the
// food goes there; the next move leaves the board.
TEST(FullBoard, WithKeepLengthTheFoodGoesWhereTheTailWas) {
    GameDir dir;
    GameState game = nearly_full_board();
    game.keepLength = keep_length_on;
    const auto run = test::run_with("", [&] {
        test::start_game_screen({});
        draw_cell({21, 1}, 14);
        play_turns(game);
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(board_fault(game), "");
    EXPECT_EQ(game.board.at({1, 21}), food_cell);
    EXPECT_EQ(calls(run, "reseed_random").size(), 1u);
    EXPECT_EQ(calls(run, "delay_ms 50").size(), 2u);
    EXPECT_EQ(test::cell_colour(run, {1, 21}), 14);
    EXPECT_EQ(game.foodCount, 101);
}

}  // namespace
}  // namespace pelzak
