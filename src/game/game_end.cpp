/*
 * Chooses how a game ends by its score; equalling the best brings no name entry.
 */
#include "game/game_end.h"

#include "game/jingles.h"
#include "highscore/name_entry.h"
#include "settings/settings.h"

namespace pelzak {

void end_game() {
    if (settings.score > settings.bestScore) {
        play_new_best_jingle();
        enter_best_name();
    } else {
        play_game_over_jingle();
    }
}

}  // namespace pelzak
