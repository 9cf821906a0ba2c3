// The board's invariants, checked after every move in debug builds.
#pragma once

#include <string>

#include "game/game_state.h"

namespace pelzak {

// What is wrong with the game's board, or an empty text when it is sound: the chain from tail
// to head steps to orthogonal neighbours and holds every link on the board; the head's cell
// holds 0 and 0 or the food it has just reached; once food has been placed, exactly one cell
// away from the head holds it, unless the snake has filled the board.
std::string board_fault(const GameState& game);

// In debug builds (NDEBUG not defined): ends the process with the fault when there is one.
void assert_board_sound(const GameState& game);

}  // namespace pelzak
