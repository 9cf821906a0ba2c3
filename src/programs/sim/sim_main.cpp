// pelzak-sim: the whole program on a simulated PC, driven by a script or a replay.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/sim/png_file.h"
#include "hosts/sim/sim_host.h"
#include "os/whole_file.h"
#include "programs/sim/summary_run.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"
#include "runs/replay_link.h"
#include "runs/replay_link_run.h"
#include "runs/replay_run.h"
#include "runs/run.h"
#include "runs/run_token.h"
#include "shell/program.h"

namespace {

// The exit status for arguments, a token, a clock, a script or a replay that cannot be used; where
// this file returns it, the program has not been run.
constexpr int exit_bad_input = 125;

constexpr const char* usage =
    "usage: pelzak-sim [--script FILE | --replay FILE [--summary [--json]] [--settings-out FILE]]\n"
    "                  [--record FILE] [--token TOKEN] [--screen FILE.png] [--audio FILE.wav]\n"
    "                  [--trace FILE] [--trace-limit BYTES] [--clock HH:MM:SS.cc] [--no-mouse]\n"
    "       pelzak-sim --replay-link LINK [any option that goes with --replay FILE]\n"
    "       pelzak-sim --replay FILE --link   (prints the replay's link fragment, #r=...)\n";

// An empty string stands for an option that was not given, and most tests rely on that. --token
// and --clock are looked up with given() instead, so that an empty value for them still counts as
// given and goes to its parser.
struct Arguments {
    std::string script, replay, record, screen, audio, trace, clock, token, settings_out;
    std::string replay_link;  // a link's text (https://…#r=…, #r=… or r=…)
    bool link = false;        // print the replay's link instead of running it
    std::uint64_t trace_limit = pelzak::sim::default_trace_limit;
    bool mouse = true;
    bool summary = false;
    bool json = false;
    std::vector<std::string_view> named;  // every option given
    bool given(std::string_view option) const {
        return std::find(named.begin(), named.end(), option) != named.end();
    }
};

// The whole text must be a decimal number that fits 64 bits. For "64k" from_chars stops at the k
// and the result is false, though `into` already holds 64 by then: use it only after true.
bool parse_bytes(std::string_view text, std::uint64_t& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc{} && end == text.data() + text.size();
}

// The options that take a value, each with the field it fills: a new option is one more row.
struct TextOption {
    std::string_view name;
    // A pointer to member, so that one loop in parse_arguments can fill the right field for each
    // row.
    std::string Arguments::*field;
};
constexpr TextOption text_options[] = {
    {"--script", &Arguments::script},
    {"--replay", &Arguments::replay},
    {"--record", &Arguments::record},
    {"--screen", &Arguments::screen},
    {"--audio", &Arguments::audio},
    {"--trace", &Arguments::trace},
    {"--clock", &Arguments::clock},
    {"--token", &Arguments::token},
    {"--settings-out", &Arguments::settings_out},
    {"--replay-link", &Arguments::replay_link},
};

struct FlagOption {
    std::string_view name;
    bool Arguments::*field;
    // What the flag stores: --no-mouse clears a field that starts as true, the others set one that
    // starts as false.
    bool value;
};
constexpr FlagOption flag_options[] = {
    {"--no-mouse", &Arguments::mouse, false},
    {"--summary", &Arguments::summary, true},
    {"--json", &Arguments::json, true},
    {"--link", &Arguments::link, true},
};

// The combinations that make no sense, each with what to say.
const char* conflict(const Arguments& a) {
    if (!a.script.empty() && !a.replay.empty()) {
        return "--script and --replay both give the input; choose one";
    }
    if (a.given("--token") && a.given("--clock")) {
        return "--token and --clock both give the time of day; choose one";
    }
    if (!a.replay_link.empty() && !(a.script.empty() && a.replay.empty())) {
        return "--replay-link gives the input as --script and --replay do; choose one";
    }
    // A link counts as a replay from here on, except for --link, which needs the file itself
    // because print_link reads its bytes.
    const bool replaying = !a.replay.empty() || !a.replay_link.empty();
    if (!a.settings_out.empty() && !replaying) {
        return "--settings-out goes with --replay or --replay-link";
    }
    if (a.summary && !replaying) return "--summary goes with --replay or --replay-link";
    if (a.link && a.replay.empty()) return "--link goes with --replay";
    // --script needs no test here: --link requires --replay, and the first check has refused the
    // two together.
    if (a.link && (a.summary || !(a.record.empty() && a.screen.empty() && a.audio.empty() &&
                                  a.trace.empty() && a.settings_out.empty()))) {
        return "--link prints the replay's link; it goes with no other output";
    }
    if (a.json && !a.summary) return "--json goes with --summary";
    if (a.summary && !(a.record.empty() && a.screen.empty() && a.audio.empty() && a.trace.empty() &&
                       a.settings_out.empty())) {
        return "--summary makes no files; it goes with no other output";
    }
    return nullptr;
}

// Names must match exactly and a value is the next argument, whatever it looks like: "--replay
// --summary" names a file called --summary. An option that wants a value but comes last matches
// nothing and is reported as bad. Of an option given twice, the last value holds. Combinations are
// checked after the loop, so their order on the command line does not matter.
bool parse_arguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        a.named.push_back(arg);
        bool ok = false;
        for (const TextOption& option : text_options) {
            if (arg == option.name && value != nullptr) {
                a.*option.field = value;
                ok = true;
                // Steps over the value, or the next round would read it as an option. `arg` and
                // `value` were fetched before, so the rest of this round still sees the same pair.
                ++i;
            }
        }
        for (const FlagOption& option : flag_options) {
            if (arg == option.name) {
                a.*option.field = option.value;
                ok = true;
            }
        }
        if (arg == "--trace-limit" && value != nullptr) {
            ok = parse_bytes(value, a.trace_limit);
            ++i;
        }
        if (!ok) {
            std::cerr << "pelzak-sim: bad argument: " << arg << "\n" << usage;
            return false;
        }
    }
    if (const char* why = conflict(a)) {
        std::cerr << "pelzak-sim: " << why << "\n" << usage;
        return false;
    }
    return true;
}

// The script's actions, read a line at a time; no script: no actions.
std::variant<std::vector<pelzak::sim::Action>, pelzak::sim::ScriptError> read_script(
    const std::string& name) {
    if (name.empty()) return std::vector<pelzak::sim::Action>{};
    if (name == "-") return pelzak::sim::parse_script(std::cin);
    std::ifstream in(name, std::ios::binary);
    if (!in) return pelzak::sim::ScriptError{0, "cannot be read"};
    return pelzak::sim::parse_script(in);
}

// A replay plays in a copy of the folder: the files it makes are named from the folder the
// simulator started in.
void name_from_here(std::string& path) {
    std::error_code error;
    // An empty path stays empty, since that means the option was not given. Started in /tmp,
    // "out.png" becomes "/tmp/out.png".
    if (!path.empty()) path = std::filesystem::absolute(path, error).string();
}

// The settings file as the replayed run left it: its bytes, or no file where it left none.
bool write_settings_out(const std::string& path, const std::optional<std::string>& bytes) {
    if (bytes) return pelzak::replace_file(path, *bytes).empty();
    // A file left there by an earlier run is removed, as it would pass for this run's settings.
    // That there was none to remove is a success too.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// The replay that --replay or --replay-link names, or a line saying why there is none.
std::variant<pelzak::Replay, std::string> read_given_replay(const Arguments& args) {
    // Which of the two is asked first does not matter: conflict has refused them together.
    if (!args.replay_link.empty()) return pelzak::read_replay_link(args.replay_link);
    return pelzak::read_replay_file(args.replay);
}

// The replay file's own bytes as a link's fragment, once they are known to be a replay.
int print_link(const Arguments& args) {
    using namespace pelzak;
    const auto checked = read_replay_file(args.replay);
    if (const auto* message = std::get_if<std::string>(&checked)) {
        std::cerr << "pelzak-sim: " << *message << "\n";
        return exit_bad_input;
    }
    // A second read, for the raw bytes: the replay parsed above only shows that the file is one,
    // and the link must carry the file as it is. The limit keeps a larger file from becoming a
    // link.
    const std::optional<std::string> bytes = read_small_file(args.replay, max_link_replay_bytes);
    if (!bytes) {
        std::cerr << "pelzak-sim: replay " << args.replay << " is larger than a link carries ("
                  << max_link_replay_bytes << " bytes)\n";
        return exit_bad_input;
    }
    const std::string link = encode_replay_link(*bytes);
    if (link.empty()) {
        std::cerr << "pelzak-sim: not enough memory to compress the replay\n";
        return exit_bad_input;
    }
    // The link alone goes to standard output and the messages to standard error, so the output can
    // be piped on as it is.
    std::cout << link << "\n" << std::flush;
    return 0;
}

// A replay that cannot be read ends with exit_bad_input, and one that could not be run with the
// outcome's own status; neither prints a summary. Otherwise the summary is printed even for a run
// that departed, and the exit status tells only whether it did. The replayed program's own status
// is a field of the summary.
int print_summary(const Arguments& args) {
    using namespace pelzak;
    auto loaded = read_given_replay(args);
    if (auto* message = std::get_if<std::string>(&loaded)) {
        std::cerr << "pelzak-sim: " << *message << "\n";
        return exit_bad_input;
    }
    const sim::SummaryRun run = sim::summarize_replay(std::get<Replay>(loaded), program_main);
    if (!run.outcome.ran) {
        std::cerr << "pelzak-sim: " << run.outcome.message << "\n";
        return run.outcome.status;
    }
    std::cout << (args.json ? sim::summary_json(run.summary) : sim::summary_text(run.summary))
              << std::flush;
    if (!run.outcome.message.empty()) std::cerr << "pelzak-sim: " << run.outcome.message << "\n";
    return run.outcome.departed ? exit_replay_departs : 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace pelzak;
    Arguments args;
    if (!parse_arguments(argc, argv, args)) return exit_bad_input;
    // --summary and --link end here, before the simulated PC below is set up. conflict has refused
    // them together, so their order is free.
    if (args.summary) return print_summary(args);
    if (args.link) return print_link(args);

    sim::SimConfig config;
    if (args.given("--token")) {
        const std::optional<RunToken> token = parse_run_token(args.token);
        if (!token) {
            std::cerr << "pelzak-sim: --token: not a run token: " << args.token << "\n";
            return exit_bad_input;
        }
        config.start_time_cs = token->clock_cs;
    } else if (args.given("--clock")) {
        config.start_time_cs = sim::parse_clock(args.clock);
        if (config.start_time_cs < 0) {
            std::cerr << "pelzak-sim: --clock wants HH:MM:SS.cc, not " << args.clock << "\n";
            return exit_bad_input;
        }
    }
    // The whole script is read before the host is made, so a mistake in its last line is reported
    // without running anything.
    auto parsed = read_script(args.script);
    if (auto* error = std::get_if<sim::ScriptError>(&parsed)) {
        if (error->line == 0) {
            std::cerr << "pelzak-sim: cannot read the script " << args.script << "\n";
        } else {
            std::cerr << "pelzak-sim: script line " << error->line << ": " << error->message
                      << "\n";
        }
        return exit_bad_input;
    }
    config.script = std::move(std::get<std::vector<sim::Action>>(parsed));
    // This must come before the paths are copied into config and files below, or those copies
    // would keep the relative names. The script has been read by now and needs no change.
    for (std::string* path :
         {&args.record, &args.screen, &args.audio, &args.trace, &args.settings_out}) {
        name_from_here(*path);
    }
    config.mouse = args.mouse;
    config.trace = !args.trace.empty();
    config.trace_file = args.trace;
    config.trace_limit = args.trace_limit;
    config.sound_file = args.audio;

    sim::SimHost host(std::move(config));
    ReplayFiles files;
    files.record = args.record;
    files.replay = args.replay;
    // files.replay is empty when a link is given, so the link is handed over on its own. The other
    // call serves a replay file as well as a plain run from the script.
    const ReplayOutcome outcome =
        args.replay_link.empty()
            ? run_with_replays(host, program_main, files)
            : run_with_replay_link(host, program_main, args.replay_link, files);
    // A copy, because reaching the trace limit replaces it at the end.
    int status = outcome.status;
    if (!outcome.message.empty()) std::cerr << "pelzak-sim: " << outcome.message << "\n";
    if (!outcome.ran) return status;  // the replay could not be used: no files are written

    // Written by its size and not as a C string, so a zero byte would not cut it short. The flush
    // puts it out before the messages that follow on standard error.
    std::fwrite(host.text().data(), 1, host.text().size(), stdout);
    std::fflush(stdout);
    // An output that cannot be written is reported and the next ones are still tried; the exit
    // status does not change for it.
    auto failed = [](const std::string& what) {
        std::cerr << "pelzak-sim: cannot write " << what << "\n";
    };
    for (const std::string& snap : host.failed_snaps())
        failed(snap);
    if (!args.screen.empty() && !sim::write_screen_png(args.screen, host.screen())) {
        failed(args.screen);
    }
    if (!host.finish_sound()) failed(args.audio);
    if (host.sound_cut()) {
        std::cerr << "pelzak-sim: the sound in " << args.audio
                  << " stops at the 4 GiB that a WAV file can hold\n";
    }
    if (!host.finish_trace()) failed(args.trace);
    if (!args.settings_out.empty() &&
        !write_settings_out(args.settings_out, outcome.settings_after)) {
        failed(args.settings_out);
    }
    // Running out of input is only noted here: the status stays the one the run gave.
    if (host.script_ended() || outcome.used_up) {
        std::cerr << "pelzak-sim: script ended while the program waited for input\n";
    }
    if (host.trace_stopped()) {
        std::cerr << "pelzak-sim: the trace reached its limit of " << args.trace_limit
                  << " bytes (--trace-limit); the run was stopped there\n";
        // Set last, over the run's own status, so that a caller can tell a run stopped at the
        // limit from one that ended by itself.
        status = sim::exit_trace_limit;
    }
    return status;
}
