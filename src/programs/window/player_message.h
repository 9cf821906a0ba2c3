// What the player is told when the program cannot go on: a plain message in the player's
// language (Polish where the locale is Polish, English otherwise), with the technical line as it
// was; in a message box where a display exists (a player who started the game from the desktop
// sees no terminal), and on standard error.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_kit/player_language.h"
#include "hosts/window/display_problem.h"

namespace pelzak::sdl {

struct PlayerMessage {
    std::string title;
    std::string text;       // one or more lines
    std::string technical;  // the line the program or the system gave; may be empty
};

// The message for the end of a run with this status, given what the program wrote on the text
// screen; nothing for an ordinary end (0) or a Ctrl-Break.
std::optional<PlayerMessage> message_for_end(Language language, int status,
                                             std::string_view text_screen,
                                             const DisplayProblem& display,
                                             const std::string& game_folder);

PlayerMessage folder_message(Language language, const std::string& game_folder,
                             const std::string& error);
PlayerMessage already_running_message(Language language, const std::string& game_folder);
PlayerMessage lock_message(Language language, const std::string& game_folder,
                           const std::string& problem);

// The message for a replay that cannot be played: unreadable (status 125) or departed (121);
// nothing for any other status. A player who opened the file from the desktop sees no terminal.
// from_link: the replay came in a share link, which replay_file shows the start of.
std::optional<PlayerMessage> replay_message(Language language, int status,
                                            const std::string& replay_file,
                                            const std::string& detail, bool from_link = false);

// One line of the program's own on standard error ("pelzak: " and a line end added).
std::string window_config_not_kept(Language language, const std::string& error);

// "pelzak: " lines on standard error, then the message box where a display may be reached
// (show_box false: the terminal only). Returns when the player has closed the box.
void tell_player(const PlayerMessage& message, bool show_box);

}  // namespace pelzak::sdl
