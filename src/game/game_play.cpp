#include "game/game_play.h"

namespace pelzak {

void play_game() {}

}  // namespace pelzak
