/*
 * Runs the program, or another entry, on the simulated PC. What the host gathered goes into the
 * SimRun before the host is destroyed, so a test can look at the run after it is over.
 */
#include "support/sim_run.h"

#include <variant>

#include "runs/run.h"
#include "shell/program.h"

namespace pelzak::sim {

SimRun run_sim(std::string_view script, const SimOptions& options) {
    return run_sim_entry(script, program_main, options);
}

SimRun run_sim_entry(std::string_view script, void (*entry)(), const SimOptions& options) {
    SimRun run;
    auto parsed = parse_script(script);
    if (auto* error = std::get_if<ScriptError>(&parsed)) {
        // Returns before a host is made, so the fields not set here keep their defaults.
        run.status = 125;
        run.script_error = true;
        run.error_message =
            "pelzak-sim: script line " + std::to_string(error->line) + ": " + error->message;
        return run;
    }
    SimConfig config;
    config.script = std::move(std::get<std::vector<Action>>(parsed));
    config.start_time_cs = parse_clock(options.clock);
    config.mouse = options.mouse;
    config.trace = options.trace;
    config.trace_limit = options.trace_limit;
    config.keep_sound = true;
    SimHost host(std::move(config));
    run.status = run_program(host, entry);
    // A stopped trace overrides whatever status run_program gave.
    if (host.trace_stopped()) run.status = exit_trace_limit;
    run.script_ended = host.script_ended();
    run.text = host.text();
    run.trace = host.trace_lines();
    run.speaker = host.speaker_changes();
    run.end_us = host.now_us();
    run.screen = host.screen();
    return run;
}

}  // namespace pelzak::sim
