// Where the window program keeps its files, by the XDG base directory rules: the game folder
// (the settings file, the driver file, replays, the lock) and the folder of its own config.
#pragma once

#include <string>

namespace pelzak::sdl {

// Reads an environment variable; nullptr when unset.
using GetEnv = const char* (*)(const char*);

// $XDG_DATA_HOME/pelzak, or ~/.local/share/pelzak where it is unset, empty or relative.
std::string xdg_game_folder(GetEnv get_env);
// $XDG_CONFIG_HOME/pelzak, or ~/.config/pelzak, by the same rules.
std::string xdg_config_folder(GetEnv get_env);

// Makes the folder and its parents where missing. Empty on success, else what went wrong.
std::string make_folders(const std::string& folder);

// Makes the game folder ready to play in: the folder itself, the program's driver file (a
// different one, or anything else of its name, is replaced whole), the temporary files of
// writers that are gone swept from beside the driver file and the kept replays, and the default
// settings file where the folder holds none
// under any case of its name (the player's own is never touched). Empty on success, else what
// went wrong, in words that name the path.
std::string prepare_game_folder(const std::string& folder);

}  // namespace pelzak::sdl
