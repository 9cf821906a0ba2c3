/*
 * Turns a link into a replay and plays it; a fault in the link's data or in the replay it carries
 * comes back as a message, and then the program is not started.
 */
#include "runs/replay_link_run.h"

#include "runs/replay_io.h"
#include "runs/replay_link.h"

namespace pelzak {

std::variant<Replay, std::string> read_replay_link(std::string_view link) {
    auto bytes = decode_replay_link(link);
    if (const auto* error = std::get_if<LinkError>(&bytes)) return "replay link: " + error->message;
    return read_replay_text(std::get<std::string>(bytes), "the replay in the link");
}

ReplayOutcome run_with_replay_link(Host& host, ProgramEntry entry, std::string_view link,
                                   const ReplayFiles& files) {
    auto loaded = read_replay_link(link);
    if (auto* message = std::get_if<std::string>(&loaded)) {
        ReplayOutcome outcome;
        outcome.status = exit_replay_unreadable;
        outcome.message = std::move(*message);
        // Cleared by hand because ran is true by default, and here play_replay is not reached.
        outcome.ran = false;
        return outcome;
    }
    return play_replay(host, entry, std::get<Replay>(loaded), files);
}

}  // namespace pelzak
