// A run of the program on the replay that a link carries, for the hosts' command lines: the link
// read as a replay file is, and played as --replay plays a file.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "host_kit/host.h"
#include "runs/replay_file.h"
#include "runs/replay_run.h"

namespace pelzak {

// The replay in the link, or a one-line message saying why it cannot be used.
std::variant<Replay, std::string> read_replay_link(std::string_view link);

// As run_with_replays plays files.replay (which is not read): status 125 and the message when
// the link holds no replay that can be played (the program does not start).
ReplayOutcome run_with_replay_link(Host& host, ProgramEntry entry, std::string_view link,
                                   const ReplayFiles& files);

}  // namespace pelzak
