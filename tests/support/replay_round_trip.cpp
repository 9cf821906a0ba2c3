/*
 * Records a run with a generated player, puts the record through its text form and plays that on
 * the simulator, so that a caller can compare the two outcomes. Both runs use the current folder,
 * so its settings file must be read before the first run and put back before the second.
 * recorded_game instead works in a GameDir of its own.
 */
#include "support/replay_round_trip.h"

#include <variant>

#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "runs/replay_file.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"
#include "runs/replay_run.h"
#include "runs/run.h"
#include "shell/program.h"
#include "support/game_dir.h"

namespace pelzak::test {

namespace {

std::vector<std::string> without_times(const std::vector<std::string>& trace) {
    std::vector<std::string> calls;
    calls.reserve(trace.size());
    // "250 abc" becomes "abc". With no space in the line, find gives npos and npos + 1 is 0, so
    // the line stays whole.
    for (const std::string& line : trace)
        calls.push_back(line.substr(line.find(' ') + 1));
    return calls;
}

}  // namespace

RoundTrip record_and_replay(std::vector<PlayerPump> pumps) {
    RoundTrip trip;
    const std::optional<std::string> start = read_settings_bytes();
    Replay replay;
    replay.settings = start;
    {
        PlayerInputHost player(std::move(pumps));
        RecordingHost recording(player, replay);
        trip.recorded.status = run_program(recording, program_main);
        replay.status = trip.recorded.status;
        trip.recorded.calls = without_times(player.trace_lines());
        trip.recorded.screen = player.screen();
        trip.recorded.settings = read_settings_bytes().value_or("");
    }
    trip.replay = format_replay(replay);
    auto parsed = parse_replay(trip.replay);
    // A replay that does not parse is reported through the outcome: status -1, the message in
    // departure, and no second run.
    if (auto* error = std::get_if<ReplayError>(&parsed)) {
        trip.replayed.status = -1;
        trip.replayed.departure = "line " + std::to_string(error->line) + ": " + error->message;
        return trip;
    }
    // A reference into parsed, so parsed must stay alive and unchanged until the run is over.
    const Replay& read_back = std::get<Replay>(parsed);
    restore_settings_bytes(read_back.settings);
    sim::SimConfig config;
    config.trace = true;
    config.mouse = read_back.mouse;
    sim::SimHost simulator(std::move(config));
    ReplayingHost replaying(simulator, read_back);
    trip.replayed.status = replaying.finish(run_program(replaying, program_main));
    trip.replayed.departure = replaying.departure();
    trip.replayed.calls = without_times(simulator.trace_lines());
    trip.replayed.screen = simulator.screen();
    trip.replayed.settings = read_settings_bytes().value_or("");
    return trip;
}

std::string recorded_game(const std::string& settings, const std::string& script) {
    GameDir dir;
    dir.write("pelzak.ini", settings);
    sim::SimConfig config;
    // std::get throws when the script does not parse, so a bad script ends the call here.
    config.script = std::get<std::vector<sim::Action>>(sim::parse_script(script));
    sim::SimHost host(std::move(config));
    ReplayFiles files;
    files.record = "game.pzr";
    run_with_replays(host, program_main, files);
    return dir.read("game.pzr");
}

}  // namespace pelzak::test
