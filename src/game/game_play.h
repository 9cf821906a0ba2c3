// One whole game, from the countdown to the result.
#pragma once

namespace pelzak {

void play_game();

}  // namespace pelzak
