#include "game/game_play.h"

#include "game/countdown.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/game_turns.h"

namespace pelzak {

void play_game() {
    run_countdown();
    GameState game;  // keepLength starts off in every game
    set_up_board(game);
    play_turns(game);
    // The board, the food and the score stay on the screen until another screen clears them.
    end_game();
}

}  // namespace pelzak
