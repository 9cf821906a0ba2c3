// pelzak: the game in a window, run in the current directory, which keeps the replays of its
// runs in replays/.
//   pelzak [--record FILE] [--replay FILE]
#include <cstdio>
#include <string>

#include "platform/replay_run.h"
#include "platform/sdl/sdl_host.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    pelzak::ReplayFiles files;
    files.keep_folder = "replays";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--record" || arg == "--replay") && i + 1 < argc) {
            (arg == "--record" ? files.record : files.replay) = argv[++i];
        } else {
            std::fprintf(stderr, "usage: pelzak [--record FILE] [--replay FILE]\n");
            return 2;
        }
    }
    if (!files.replay.empty()) {
        // A replay is watched, not played: the player's own files stay as they are.
        files.keep_folder.clear();
        files.replay_on_copy = true;
    }
    pelzak::sdl::SdlHost host;
    const pelzak::ReplayOutcome outcome =
        pelzak::run_with_replays(host, pelzak::program_main, files);
    if (!outcome.message.empty()) std::fprintf(stderr, "pelzak: %s\n", outcome.message.c_str());
    return outcome.status;
}
