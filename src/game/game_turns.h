// The turns of one game, from the first snake drawn to the end test.
#pragma once

#include <cstdint>

#include "game/game_state.h"

namespace pelzak {

// The wait of one turn for this level, 450 ms at level 1 to 50 ms at level 10; 0 (no wait at
// all) for any other value.
std::uint16_t turn_wait_ms(std::int16_t level);

// One turn: draw, wait by level, take at most one key, act on lastKey, move, tail, food.
void play_turn(GameState& game);

// Turns until, at the end of one, gameOver is on or lastKey is Esc.
void play_turns(GameState& game);

}  // namespace pelzak
