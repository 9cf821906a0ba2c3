// The countdown before a game: the play area cleared, the count shown in steps of 700 ms.
#pragma once

namespace pelzak {

// Counts down from countdown to 0, or until a key cuts it short; the key has no other effect.
// Leaves countdown in settings as it was.
void run_countdown();

}  // namespace pelzak
