// The page's program: the game in the browser, run in its own folder of the in-memory file
// system, where "EGAVGA.BGI" is built in and "pelzak.ini" comes from the browser's store. Every
// run is recorded, and kept in the store as the window keeps its replays; a page opened with a
// replay plays it instead, leaving the store as it was.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <variant>

#include "host_kit/default_files.h"
#include "hosts/page/browser_calls.h"
#include "hosts/page/kept_replays.h"
#include "hosts/page/page_run_token.h"
#include "hosts/page/web_host.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"
#include "runs/replay_run.h"
#include "runs/run.h"
#include "runs/token_clock.h"
#include "settings/settings_file.h"
#include "shell/program.h"

namespace {

constexpr const char* game_folder = "/game";

int play_game() {
    pelzak::Replay record;
    pelzak::web::WebConfig config;
    // A page that may be ended without a word keeps the run so far.
    config.on_keep = [&record] {
        if (!pelzak::web::keep_replays(record, pelzak::read_settings_bytes(),
                                       pelzak::best_result_lines))
            std::fprintf(stderr, "the replay could not be stored\n");
    };
    pelzak::web::WebHost host(config);
    if (!host.bring_in_stored_file(pelzak::default_settings_file))
        std::perror(config.stored_file.c_str());
    record.settings = pelzak::read_settings_bytes();
    // The time of day from the hall's token, where the page has one when the program asks.
    pelzak::TokenClockHost clock(host, pelzak::web::page_run_token);
    pelzak::RecordingHost recording(clock, record);
    const int status = pelzak::run_program(recording, pelzak::program_main);
    record.status = status;
    // An end straight after a save, before any poll: the file is still stored where it can be.
    if (!host.store_last_changes()) std::fprintf(stderr, "pelzak.ini could not be stored\n");
    if (!pelzak::web::keep_replays(record, pelzak::read_settings_bytes(),
                                   pelzak::best_result_lines))
        std::fprintf(stderr, "the replay could not be stored\n");
    host.show_end(status);
    return status;
}

// The replay plays in a copy of the folder; a seek plays it again from the start.
int play_replay(const std::string& bytes) {
    auto read = pelzak::read_replay_text(bytes, "the replay");
    if (const auto* message = std::get_if<std::string>(&read)) {
        pelzak_web_replay_refused(message->c_str());
        return 125;
    }
    const auto& replay = std::get<pelzak::Replay>(read);
    pelzak::web::WebConfig config;
    config.playback = true;
    pelzak::web::WebHost host(config);
    pelzak::ReplayFiles files;
    files.player_may_stop = true;
    for (;;) {
        host.begin_run();
        const pelzak::ReplayOutcome outcome =
            pelzak::play_replay(host, pelzak::program_main, replay, files);
        if (host.restarting()) continue;
        if (!outcome.ran) {
            pelzak_web_replay_refused(outcome.message.c_str());
            return outcome.status;
        }
        if (!outcome.message.empty()) std::fprintf(stderr, "%s\n", outcome.message.c_str());
        host.show_end(outcome.status);
        return outcome.status;
    }
}

}  // namespace

int main() {
    try {
        if (::chdir(game_folder) != 0) std::perror(game_folder);
        if (const auto replay = pelzak::web::replay_to_play()) return play_replay(*replay);
        return play_game();
    } catch (const std::exception& e) {
        // Out of memory for the replay or its copy of the folder: the page says the program
        // stopped.
        std::fprintf(stderr, "pelzak: %s\n", e.what());
        return 70;
    }
}
