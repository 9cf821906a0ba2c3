// Where a desktop program keeps its files, by the XDG base directory rules, and the folders made
// for them.
#pragma once

#include <string>

namespace pelzak {

// Reads an environment variable; nullptr when unset.
using GetEnv = const char* (*)(const char*);

// $XDG_DATA_HOME/pelzak, or ~/.local/share/pelzak where it is unset, empty or relative.
std::string xdg_game_folder(GetEnv get_env);
// $XDG_CONFIG_HOME/pelzak, or ~/.config/pelzak, by the same rules.
std::string xdg_config_folder(GetEnv get_env);

// Makes the folder and its parents where missing. Empty on success, else what went wrong.
std::string make_folders(const std::string& folder);

}  // namespace pelzak
