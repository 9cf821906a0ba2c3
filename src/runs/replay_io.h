// Replays as files, for the hosts' command lines: read one (with a one-line error), write one
// whole (beside its final name first, then moved into place), and the settings file's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runs/replay_file.h"

namespace pelzak {

// The replay in the file, or a one-line message saying why it cannot be used.
std::variant<Replay, std::string> read_replay_file(const std::string& path);
// The same for a replay's bytes already read; name says where they came from in the message.
std::variant<Replay, std::string> read_replay_text(std::string_view text, const std::string& name);
// Writes the replay whole or not at all; false when it could not be written.
bool write_replay_file(const std::string& path, const Replay& replay);

// pelzak.ini's bytes in the current folder; none when there is no such file.
std::optional<std::string> read_settings_bytes();
// Puts the folder's settings file in the state a replay starts from.
bool restore_settings_bytes(const std::optional<std::string>& bytes);

// The start of the graphics driver file (EGAVGA.BGI, its name in any case) in the current
// folder: as much as the program ever reads of it, and more. None when there is no such regular
// file.
std::optional<std::string> read_driver_bytes();

}  // namespace pelzak
