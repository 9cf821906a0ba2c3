// The board's invariants as the debug check sees them: a sound board passes, each kind of
// breakage is named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/board_check.h"
#include "game/game_state.h"

namespace pelzak {
namespace {

// The first snake, one turn on: ten segments in the bottom row and the food at (5, 5).
GameState sound_game() {
    GameState game;
    set_up_board(game);
    // The link goes into the old head's cell, so it must be written before head moves on. The new
    // head's cell gets no link.
    game.board.at(game.head) = link_to({10, 21});
    game.head = {10, 21};
    game.board.at({5, 5}) = food_cell;
    game.foodNeeded = false;
    game.foodCount = 0;
    return game;
}

TEST(BoardCheck, PassesTheFirstSnakeAndItsFood) {
    GameState game;
    set_up_board(game);
    EXPECT_EQ(board_fault(game), "");  // before the first food
    EXPECT_EQ(board_fault(sound_game()), "");
    // Food under the head does not count towards the one food allowed, so this board passes with
    // food at both (10, 21) and (15, 3).
    GameState eaten = sound_game();  // the head on the food it has just reached
    eaten.board.at({5, 5}) = empty_cell;
    eaten.board.at(eaten.head) = food_cell;
    eaten.board.at({15, 3}) = food_cell;
    EXPECT_EQ(board_fault(eaten), "");
}

struct FaultCase {
    const char* name;
    std::function<void(GameState&)> breakage;
    const char* fault;
};

// GoogleTest finds this overload by the parameter's type and shows the case's name in its listings
// instead of raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(BoardFaults, AreNamed) {
    GameState game = sound_game();
    // Each case breaks its own fresh sound game, so the cases cannot affect each other. The whole
    // message is compared, including the cell it names.
    GetParam().breakage(game);
    EXPECT_EQ(board_fault(game), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BoardFaults,
                         ::testing::Values(FaultCase{"diagonal_link",
                                                     [](GameState& g) {
                                                         // Column and row both change by one, so the target
                                                         // touches only at a corner. The message names the
                                                         // cell that holds the link, not its target.
                                                         g.board.at({4, 21}) = link_to({5, 20});
                                                     },
                                                     "link from (4, 21) is not to a neighbour"},
                                           FaultCase{"loop",
                                                     [](GameState& g) {
                                                         // (3, 21) already links to (4, 21), so the walk goes
                                                         // 3, 4 and back to 3; the cell reached twice is the
                                                         // one named.
                                                         g.board.at({4, 21}) = link_to({3, 21});
                                                     },
                                                     "the chain runs in a loop at (3, 21)"},
                                           FaultCase{"broken_chain",
                                                     [](GameState& g) {
                                                         // The links behind the gap, from (7, 21) on, are now
                                                         // cut off from the tail as well, yet the break
                                                         // itself must be reported and not a stray link.
                                                         g.board.at({6, 21}) = empty_cell;
                                                     },
                                                     "segment (6, 21) holds no link"},
                                           FaultCase{"head_with_link",
                                                     [](GameState& g) {
                                                         // The target is a proper neighbour, so the only
                                                         // thing wrong is that the head, the chain's last
                                                         // cell, links onward.
                                                         g.board.at({10, 21}) = link_to({10, 20});
                                                     },
                                                     "the head's cell holds a link"},
                                           FaultCase{"stray_link",
                                                     [](GameState& g) {
                                                         // This link is to a neighbour too, so it is at fault
                                                         // only because the walk from the tail never reaches
                                                         // it.
                                                         g.board.at({8, 8}) = link_to({8, 9});
                                                     },
                                                     "a link off the chain at (8, 8)"},
                                           FaultCase{"two_foods",
                                                     [](GameState& g) {
                                                         // Together with the food at (5, 5) this makes two,
                                                         // neither of them under the head.
                                                         g.board.at({1, 1}) = food_cell;
                                                     },
                                                     "2 cells hold food"},
                                           FaultCase{"food_lost",
                                                     [](GameState& g) {
                                                         // sound_game has set foodNeeded to false, so no food
                                                         // is due and its absence is a fault; the board fresh
                                                         // from set_up_board passes without any.
                                                         g.board.at({5, 5}) = empty_cell;
                                                     },
                                                     "no food on the board"},
                                           FaultCase{"head_off_board",
                                                     [](GameState& g) {
                                                         // The columns run from 1 to 21, so 22 is the first
                                                         // one outside.
                                                         g.head = {22, 21};
                                                     },
                                                     "head off the board"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
