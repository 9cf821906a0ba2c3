// The window program's command line: GNU-style options, each described once in a table that
// the parser and --help both read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_kit/player_language.h"
#include "hosts/window/screen_layout.h"

namespace pelzak::sdl {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<bool> fullscreen;       // --fullscreen / --window; unset: as remembered
    int scale = 0;                        // 0: the remembered size, or the largest that fits
    std::optional<ScaleMode> scale_mode;  // unset: as remembered
    std::string data_dir;                 // empty: the XDG game folder
    bool no_sound = false;
    std::optional<int> volume;  // percent; unset: as remembered
    std::optional<bool> pause_when_away;
    std::string record;
    std::string replay;
    std::string replay_link;          // a lone operand that is a link carrying a replay
    std::optional<std::string> hall;  // --hall URL; "": --no-hall; unset: as remembered
    std::string submit;               // --submit FILE: send this replay to the hall and end
    std::optional<std::string> name;  // --name NAME for --submit; unset: the best score's
    std::string settings_out;         // with a replay: the settings file as its run left it
};

inline constexpr int max_scale = 8;

struct ParsedCommandLine {
    CommandLine options;
    std::string error;  // one line for standard error, without "pelzak: "; empty when none
};

// args without the program's name; the error in the player's language.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args, Language language);

// What --help prints, in the player's language: the program, its options, the game folder it
// uses, the window's keys.
std::string help_text(Language language, const std::string& game_folder,
                      const std::string& config_file);
std::string version_text();

}  // namespace pelzak::sdl
