// Placing the food on a random free cell, and the score that each placement brings.
#pragma once

#include "game/game_state.h"

namespace pelzak {

// Places and draws the food, counts it, shows score = foodCount × level in the score box and
// plays the food jingle. When the snake has filled the board and no cell is left for the food,
// the food just eaten is still counted and shown, and the game ends instead.
void place_food(GameState& game);

}  // namespace pelzak
