// pelzak-sim: the whole program on a simulated PC, driven by a script.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "platform/replay_run.h"
#include "platform/run.h"
#include "platform/sim/png_file.h"
#include "platform/sim/sim_host.h"
#include "shell/program.h"

namespace {

constexpr int exit_bad_input = 125;

constexpr const char* usage =
    "usage: pelzak-sim [--script FILE | --replay FILE] [--record FILE] [--screen FILE.png]\n"
    "                  [--audio FILE.wav] [--trace FILE] [--trace-limit BYTES]\n"
    "                  [--clock HH:MM:SS.cc] [--no-mouse]\n";

struct Arguments {
    // The default clock is text like a given one, so both go through parse_clock.
    std::string script, replay, record, screen, audio, trace, clock = "12:00:00.00";
    std::uint64_t trace_limit = pelzak::sim::default_trace_limit;
    bool mouse = true;
};

// The whole text must be an unsigned number that fits 64 bits: "10k", "-1" and an empty text are
// refused.
bool parse_bytes(std::string_view text, std::uint64_t& into) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), into);
    return error == std::errc{} && end == text.data() + text.size();
}

// The options that take a value, each with the field it fills: a new option is one more row.
struct TextOption {
    std::string_view name;
    // A pointer to a member, so parse_arguments can fill the right field of its Arguments without
    // a branch for each option.
    std::string Arguments::*field;
};
constexpr TextOption text_options[] = {
    {"--script", &Arguments::script}, {"--replay", &Arguments::replay},
    {"--record", &Arguments::record}, {"--screen", &Arguments::screen},
    {"--audio", &Arguments::audio},   {"--trace", &Arguments::trace},
    {"--clock", &Arguments::clock},
};

bool parse_arguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Null for the last argument, so an option that lacks its value matches nothing and is
        // reported as bad.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = false;
        for (const TextOption& option : text_options) {
            if (arg == option.name && value != nullptr) {
                // The next argument is taken as it stands, even if it looks like an option. When
                // an option is repeated, the last value wins.
                a.*option.field = value;
                ok = true;
                // Steps over the value; arg and value were read before the loop, so the remaining
                // rows still compare against the option's own name.
                ++i;
            }
        }
        if (arg == "--trace-limit" && value != nullptr) {
            ok = parse_bytes(value, a.trace_limit);
            ++i;
        } else if (arg == "--no-mouse") {
            a.mouse = false;
            ok = true;
        }
        if (!ok) {
            std::cerr << "pelzak-sim: bad argument: " << arg << "\n" << usage;
            return false;
        }
    }
    // An empty name counts as not given, here and where main uses these fields.
    if (!a.script.empty() && !a.replay.empty()) {
        std::cerr << "pelzak-sim: --script and --replay both give the input; choose one\n" << usage;
        return false;
    }
    return true;
}

bool read_script(const std::string& name, std::string& text) {
    // No script leaves the text empty, which parse_script turns into an empty list of actions.
    if (name.empty()) return true;
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    // Opened as binary so the bytes arrive unchanged; parse_script drops the carriage returns
    // itself.
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

// Checks the arguments, the clock and the script before the host exists, so bad input ends with
// exit_bad_input and no output file. After the run it writes the program's text and the remaining
// files, reporting those that fail on standard error without changing the status.
int main(int argc, char** argv) {
    using namespace pelzak;
    Arguments args;
    if (!parse_arguments(argc, argv, args)) return exit_bad_input;

    sim::SimConfig config;
    config.start_time_cs = sim::parse_clock(args.clock);
    if (config.start_time_cs < 0) {
        std::cerr << "pelzak-sim: --clock wants HH:MM:SS.cc, not " << args.clock << "\n";
        return exit_bad_input;
    }
    std::string script;
    if (!read_script(args.script, script)) {
        std::cerr << "pelzak-sim: cannot read the script " << args.script << "\n";
        return exit_bad_input;
    }
    auto parsed = sim::parse_script(script);
    if (auto* error = std::get_if<sim::ScriptError>(&parsed)) {
        std::cerr << "pelzak-sim: script line " << error->line << ": " << error->message << "\n";
        return exit_bad_input;
    }
    config.script = std::move(std::get<std::vector<sim::Action>>(parsed));
    // Frees the script's text for the length of the run. This is possible because the actions own
    // their file names and hold no views into it.
    std::string().swap(script);
    config.mouse = args.mouse;
    // Tracing is on only with a file name, so here the lines are streamed and not kept in memory.
    config.trace = !args.trace.empty();
    config.trace_file = args.trace;
    config.trace_limit = args.trace_limit;
    config.sound_file = args.audio;

    // The host outlives the run, since its screen, files and failure lists are read afterwards.
    sim::SimHost host(std::move(config));
    ReplayFiles files;
    files.record = args.record;
    files.replay = args.replay;
    const ReplayOutcome outcome = run_with_replays(host, program_main, files);
    int status = outcome.status;
    if (!outcome.message.empty()) std::cerr << "pelzak-sim: " << outcome.message << "\n";
    if (!outcome.ran) return status;  // the replay could not be used: no files are written

    // Written by length, so a zero byte in the text does not cut it short.
    std::fwrite(host.text().data(), 1, host.text().size(), stdout);
    std::fflush(stdout);
    auto failed = [](const std::string& what) {
        std::cerr << "pelzak-sim: cannot write " << what << "\n";
    };
    for (const std::string& snap : host.failed_snaps())
        failed(snap);
    if (!args.screen.empty() && !sim::write_screen_png(args.screen, host.screen())) {
        failed(args.screen);
    }
    if (!host.finish_sound()) failed(args.audio);
    // Asked after finish_sound, because rendering the last stretch may be what reaches the limit.
    if (host.sound_cut()) {
        std::cerr << "pelzak-sim: the sound in " << args.audio
                  << " stops at the 4 GiB that a WAV file can hold\n";
    }
    if (!host.finish_trace()) failed(args.trace);
    if (host.script_ended() || outcome.used_up) {
        std::cerr << "pelzak-sim: script ended while the program waited for input\n";
    }
    if (host.trace_stopped()) {
        std::cerr << "pelzak-sim: the trace reached its limit of " << args.trace_limit
                  << " bytes (--trace-limit); the run was stopped there\n";
        // Replaces the status of the run, so a caller can tell a full trace from the program's own
        // ending.
        status = sim::exit_trace_limit;
    }
    return status;
}
