// pelzak-sim: the whole program on a simulated PC, driven by a script.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>

#include "platform/replay_run.h"
#include "platform/run.h"
#include "platform/sim/png_file.h"
#include "platform/sim/sim_host.h"
#include "platform/sim/wav_file.h"
#include "shell/program.h"

namespace {

constexpr int exit_bad_input = 125;

constexpr const char* usage =
    "usage: pelzak-sim [--script FILE | --replay FILE] [--record FILE] [--screen FILE.png]\n"
    "                  [--audio FILE.wav] [--trace FILE] [--clock HH:MM:SS.cc] [--no-mouse]\n";

struct Arguments {
    std::string script, replay, record, screen, audio, trace, clock = "12:00:00.00";
    bool mouse = true;
};

bool parse_arguments(int argc, char** argv, Arguments& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--script")
            ok = value(a.script);
        else if (arg == "--replay")
            ok = value(a.replay);
        else if (arg == "--record")
            ok = value(a.record);
        else if (arg == "--screen")
            ok = value(a.screen);
        else if (arg == "--audio")
            ok = value(a.audio);
        else if (arg == "--trace")
            ok = value(a.trace);
        else if (arg == "--clock")
            ok = value(a.clock);
        else if (arg == "--no-mouse")
            a.mouse = false;
        else
            ok = false;
        if (!ok) {
            std::cerr << "pelzak-sim: bad argument: " << arg << "\n" << usage;
            return false;
        }
    }
    if (!a.script.empty() && !a.replay.empty()) {
        std::cerr << "pelzak-sim: --script and --replay both give the input; choose one\n" << usage;
        return false;
    }
    return true;
}

bool read_script(const std::string& name, std::string& text) {
    if (name.empty()) return true;
    if (name == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

}  // namespace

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
    config.mouse = args.mouse;
    config.trace = !args.trace.empty();

    sim::SimHost host(std::move(config));
    ReplayFiles files;
    files.record = args.record;
    files.replay = args.replay;
    const ReplayOutcome outcome = run_with_replays(host, program_main, files);
    const int status = outcome.status;
    if (!outcome.message.empty()) std::cerr << "pelzak-sim: " << outcome.message << "\n";
    if (!outcome.ran) return status;  // the replay could not be used: no files are written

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
    if (!args.audio.empty() && !sim::write_wav(args.audio, host.speaker_changes(), host.now_us())) {
        failed(args.audio);
    }
    if (!args.trace.empty()) {
        std::ofstream out(args.trace, std::ios::binary);
        for (const std::string& line : host.trace_lines())
            out << line << '\n';
        if (!out) failed(args.trace);
    }
    if (host.script_ended() || outcome.used_up) {
        std::cerr << "pelzak-sim: script ended while the program waited for input\n";
    }
    return status;
}
