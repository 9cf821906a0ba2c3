// The window program's game folder (the settings file, the driver file, replays, the lock),
// made ready to play in. Where it lies: os/xdg_folders.h.
#pragma once

#include <string>

#include "os/xdg_folders.h"

namespace pelzak::sdl {

// Makes the game folder ready to play in: the folder itself, the program's driver file (a
// different one, or anything else of its name, is replaced whole), the temporary files of
// writers that are gone swept from beside the driver file and the kept replays, and the default
// settings file where the folder holds none
// under any case of its name (the player's own is never touched). Empty on success, else what
// went wrong, in words that name the path.
std::string prepare_game_folder(const std::string& folder);

}  // namespace pelzak::sdl
