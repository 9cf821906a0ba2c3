// pelzak: the game in a window, in the player's game folder, which keeps the settings file, the
// driver file and the replays of its runs (replays/).
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host_kit/player_language.h"
#include "hosts/window/display_problem.h"
#include "hosts/window/sdl_host.h"
#include "os/whole_file.h"
#include "programs/window/command_line.h"
#include "programs/window/game_folder.h"
#include "programs/window/game_lock.h"
#include "programs/window/hall_run.h"
#include "programs/window/player_message.h"
#include "programs/window/window_config.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"
#include "runs/replay_link_run.h"
#include "runs/replay_run.h"
#include "runs/token_clock.h"
#include "settings/settings_file.h"
#include "shell/program.h"

namespace {

using namespace pelzak::sdl;
using pelzak::xdg_config_folder;
using pelzak::xdg_game_folder;

constexpr int exit_bad_command_line = 2;
constexpr int exit_no_game_folder = 1;
constexpr int exit_already_running = 3;

const char* get_env(const char* name) {
    return std::getenv(name);
}

// A path given on the command line, named from the folder the program was started in.
std::string from_start_folder(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

HostOptions host_options(const CommandLine& c, const WindowConfig& config) {
    HostOptions o;
    o.window.width = config.width;
    o.window.height = config.height;
    o.window.x = config.x;
    o.window.y = config.y;
    o.window.fullscreen = c.fullscreen.value_or(config.fullscreen);
    o.window.scale_mode = c.scale_mode.value_or(config.scale_mode);
    if (c.scale > 0) {
        o.window.width = pelzak::screen_width * c.scale;
        o.window.height = pelzak::screen_height * c.scale;
    }
    // sound=no starts muted: F8 turns it on again. --no-sound opens no device at all.
    o.audio.enabled = !c.no_sound;
    o.audio.muted = !config.sound;
    o.audio.volume_percent = c.volume.value_or(config.volume);
    o.pause_when_away = c.pause_when_away.value_or(config.pause_when_away);
    return o;
}

// Taken before anything else runs: a broken pipe on a standard stream (a terminal gone, a pager
// quit) is no reason to lose the game; SIGUSR1 raises the window once the host watches signals,
// and must not end a copy that holds the lock but has not yet started its watch.
void settle_signals() {
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t raise;
    sigemptyset(&raise);
    sigaddset(&raise, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &raise, nullptr);
}

// The replay as a message names it: the file, or a link by its first characters.
std::string replay_named(const CommandLine& c, const pelzak::ReplayFiles& files) {
    constexpr std::size_t shown_chars = 60;
    if (c.replay_link.size() <= shown_chars)
        return c.replay_link.empty() ? files.replay : c.replay_link;
    return c.replay_link.substr(0, shown_chars) + "…";
}

}  // namespace

int main(int argc, char** argv) {
    settle_signals();
    const pelzak::Language language = pelzak::player_language();
    const ParsedCommandLine parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc), language);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "pelzak: %s\n", parsed.error.c_str());
        return exit_bad_command_line;
    }
    const CommandLine& c = parsed.options;
    const std::string folder =
        c.data_dir.empty() ? xdg_game_folder(get_env) : from_start_folder(c.data_dir);
    const std::string config_file = xdg_config_folder(get_env) + "/window.conf";
    if (c.help) {
        std::fputs(help_text(language, folder, config_file).c_str(), stdout);
        return 0;
    }
    if (c.version) {
        std::fputs(version_text().c_str(), stdout);
        return 0;
    }

    // The hall of fame: as given, or as remembered (read again below for the window).
    const std::string hall = c.hall.value_or(read_window_config(config_file).hall);
    if (!c.submit.empty()) {
        const std::string name =
            c.name.value_or(best_name(folder + "/pelzak.ini", pelzak::best_result_lines));
        return submit_replay(language, hall, from_start_folder(c.submit), name);
    }

    pelzak::ReplayFiles files;
    files.record = from_start_folder(c.record);
    files.replay = from_start_folder(c.replay);
    files.keep_folder = "replays";
    files.best_result = pelzak::best_result_lines;
    const bool watching = !files.replay.empty() || !c.replay_link.empty();
    if (watching) {
        // A replay is watched, not played: the player's own files stay as they are.
        files.keep_folder.clear();
        files.player_may_stop = true;
    }

    // The program reads and writes its current folder, as it did on DOS.
    std::string error = prepare_game_folder(folder);
    if (error.empty() && chdir(folder.c_str()) != 0)
        error = "cannot enter '" + folder + "': " + std::strerror(errno);
    if (!error.empty()) {
        tell_player(folder_message(language, folder, error), display_named());
        return exit_no_game_folder;
    }
    // A replay plays on a copy of the folder and saves nothing here: it may run beside a game.
    // The lock is taken once the first picture is out, before the program is given any input
    // (and so before it can save anything); a copy that finds it taken ends there.
    std::optional<GameLock> lock;
    SdlHost* running = nullptr;
    auto take_lock = [&] {
        lock.emplace(".");
        if (lock->state() == GameLock::State::held) return;
        const bool taken = lock->state() == GameLock::State::taken;
        // The first copy's window comes to the front, where the desktop lets it.
        if (const pid_t holder = taken ? lock->holder() : 0; holder != 0) kill(holder, SIGUSR1);
        if (running != nullptr) running->close_display();
        tell_player(taken ? already_running_message(language, folder)
                          : lock_message(language, folder, lock->problem()),
                    display_named());
        // Nothing of this run is kept: no replay, no window's place.
        std::exit(taken ? exit_already_running : exit_no_game_folder);
    };

    const WindowConfig config = read_window_config(config_file);
    HostOptions options = host_options(c, config);
    if (!watching) options.after_first_frame = take_lock;
    // A played run asks the hall for a token while the window opens; the run takes its time of
    // day only where it has come when the program first reads the time.
    std::optional<TokenRequest> token_request;
    if (!hall.empty() && !watching) token_request.emplace(hall);
    const std::optional<std::string> best_before = read_best_replay(files.keep_folder);
    // A replay's player: its length for the strip (a replay that cannot be read is refused by
    // the run, as ever), and each seek plays the replay again from its start.
    if (watching) {
        const auto loaded = c.replay_link.empty() ? pelzak::read_replay_file(files.replay)
                                                  : pelzak::read_replay_link(c.replay_link);
        const auto* replay = std::get_if<pelzak::Replay>(&loaded);
        options.playback_length_us = replay != nullptr ? pelzak::replay_length_us(*replay) : 0;
    }
    SdlHost host(options);
    running = &host;
    pelzak::TokenClockHost clock(host, [&token_request]() -> std::optional<pelzak::RunToken> {
        return token_request ? token_request->arrived() : std::nullopt;
    });
    files.on_playing = [&host](const pelzak::ReplayingHost* replaying) {
        if (replaying == nullptr)
            host.follow_handovers(nullptr);
        else
            host.follow_handovers([replaying] { return replaying->handover(); });
    };
    pelzak::ReplayOutcome outcome;
    do {
        host.begin_run();
        outcome =
            c.replay_link.empty()
                ? pelzak::run_with_replays(clock, pelzak::program_main, files)
                : pelzak::run_with_replay_link(clock, pelzak::program_main, c.replay_link, files);
    } while (host.restarting());
    const BestRunKept best = keep_best_run(files.keep_folder, best_before, clock.token_taken(),
                                           best_name("pelzak.ini", pelzak::best_result_lines));
    if (!best.error.empty()) std::fprintf(stderr, "pelzak: %s\n", best.error.c_str());
    if (!c.settings_out.empty() && outcome.ran) {
        const std::string out = from_start_folder(c.settings_out);
        // Its bytes, or no file where the run left none.
        if (outcome.settings_after) {
            if (const std::string failed = pelzak::replace_file(out, *outcome.settings_after);
                !failed.empty())
                std::fprintf(stderr, "pelzak: %s\n", failed.c_str());
        } else if (::unlink(out.c_str()) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "pelzak: cannot remove %s: %s\n", out.c_str(),
                         std::strerror(errno));
        }
    }
    if (!outcome.message.empty()) std::fprintf(stderr, "pelzak: %s\n", outcome.message.c_str());

    // The window's place and size for the next start: kept only where a window was open.
    host.close_display();
    const WindowPlacement placement = host.window_placement();
    if (placement.width > 0 && !host.display_problem().happened) {
        WindowConfig kept = config;
        kept.width = placement.width;
        kept.height = placement.height;
        kept.x = placement.x;
        kept.y = placement.y;
        kept.fullscreen = placement.fullscreen;
        kept.scale_mode = options.window.scale_mode;
        kept.hall = hall;
        // The sound as the keys left it; a --volume the keys did not change is not kept.
        const SoundSetting sound = host.sound_setting();
        if (sound != SoundSetting{options.audio.volume_percent, options.audio.muted}) {
            kept.volume = sound.volume_percent;
            kept.sound = !sound.muted;
        }
        if (const std::string failed = write_window_config(config_file, kept); !failed.empty())
            std::fprintf(stderr, "pelzak: %s\n", window_config_not_kept(language, failed).c_str());
    }

    // A player who asked the program to end (the window closed, a signal) is not kept waiting
    // on a box: the terminal has the message.
    const bool show_box = !host.display_problem().happened && !host.close_requested();
    if (const auto message =
            message_for_end(language, outcome.status, host.text(), host.display_problem(), folder))
        tell_player(*message, show_box);
    else if (watching)
        if (const auto m = replay_message(language, outcome.status, replay_named(c, files),
                                          outcome.message, !c.replay_link.empty()))
            tell_player(*m, show_box && display_named());
    // A new best is offered to the hall once the game has ended; nothing goes without a yes.
    if (show_box && outcome.status == 0)
        offer_best_run(
            language, hall, best.run,
            HallOfferSeam{[language](const PlayerMessage& q) { return ask_player(language, q); },
                          [&hall](const std::string& name, const std::string& replay,
                                  const std::optional<std::string>& token) {
                              return send_run(hall, name, replay, token, submission_limit);
                          },
                          [](const PlayerMessage& m) { tell_player(m, true); }});
    return outcome.status;
}
