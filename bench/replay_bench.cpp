// Replays of the scripted ten-minute game at level 5 (bench/scripts): the cost of recording a
// run beside the same run unrecorded, the replay's size, and the simulator replaying it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "runs/replay_file.h"
#include "runs/replay_host.h"
#include "runs/run.h"
#include "shell/program.h"

namespace {

namespace fs = std::filesystem;
using namespace pelzak;

constexpr const char* settings =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n30000\r\n";
// Entered by hand, since nothing here counts turns: with another script this must change too, or
// us_per_turn is wrong. The counters divide an iteration's time by it, so a run of 24.04 ms shows
// as 10 us a turn.
constexpr double turns = 2404;  // the game's turns, each at least 50 ms of the window's time

// A folder with the driver file, entered for the benchmark's life.
class BenchFolder {
  public:
    BenchFolder() : dir_(fs::temp_directory_path() / "pelzak-bench-replay") {
        fs::create_directories(dir_);
        fs::copy_file(PELZAK_BGI_FILE, dir_ / "EGAVGA.BGI", fs::copy_options::overwrite_existing);
        // Has to be read before the next line changes it, as the destructor goes back there.
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    // Steps out before deleting, so that the process is never left standing in a removed folder.
    ~BenchFolder() {
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    // Replaces the whole file, so every run starts from the same settings whatever the run before
    // left there. Binary mode keeps each \r\n as written.
    void reset_settings() const {
        std::ofstream(dir_ / "pelzak.ini", std::ios::binary) << settings;
    }

  private:
    fs::path dir_, previous_;
};

sim::SimConfig game() {
    // The path comes from the build, because the callers have already moved into the temporary
    // folder. std::get throws if the parser returned anything but a list of actions.
    std::ifstream in(fs::path(PELZAK_BENCH_DIR) / "scripts" / "ten_minute_game.txt");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    sim::SimConfig config;
    config.script = std::get<std::vector<sim::Action>>(sim::parse_script(text));
    return config;
}

void BM_game_unrecorded(benchmark::State& state) {
    BenchFolder folder;
    // Read and parsed once, outside the timed loop.
    const sim::SimConfig config = game();
    for (auto _ : state) {
        folder.reset_settings();
        // A new host for each iteration, so that the script plays from its start again.
        sim::SimHost host(config);
        if (run_program(host, program_main) != 0) state.SkipWithError("the game did not end");
    }
    state.counters["us_per_turn"] = benchmark::Counter(
        turns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_game_unrecorded)->Unit(benchmark::kMillisecond);

void BM_game_recorded(benchmark::State& state) {
    BenchFolder folder;
    const sim::SimConfig config = game();
    std::size_t bytes = 0;
    for (auto _ : state) {
        folder.reset_settings();
        sim::SimHost host(config);
        Replay replay;
        RecordingHost recording(host, replay);
        if (run_program(recording, program_main) != 0) state.SkipWithError("the game did not end");
        replay.status = 0;
        // Formatting is inside the timed loop, so the recorded figure includes turning the replay
        // into its file form as well as collecting it.
        bytes = format_replay(replay).size();
    }
    state.counters["us_per_turn"] = benchmark::Counter(
        turns, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["replay_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_game_recorded)->Unit(benchmark::kMillisecond);

void BM_game_replayed(benchmark::State& state) {
    BenchFolder folder;
    folder.reset_settings();
    Replay replay;
    {
        sim::SimHost host(game());
        RecordingHost recording(host, replay);
        replay.status = run_program(recording, program_main);
    }
    for (auto _ : state) {
        folder.reset_settings();
        // No script here: the input comes from the replay.
        sim::SimHost host(sim::SimConfig{});
        ReplayingHost replaying(host, replay);
        if (replaying.finish(run_program(replaying, program_main)) != 0) {
            state.SkipWithError("the replay departed");
        }
    }
}
BENCHMARK(BM_game_replayed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
