// The end of a game: the comparison with the best score, its jingle and the name entry.
#pragma once

namespace pelzak {

// A score above bestScore (signed): the new-best jingle and the name entry; otherwise the
// game-over jingle. Nothing of the board is erased here.
void end_game();

}  // namespace pelzak
