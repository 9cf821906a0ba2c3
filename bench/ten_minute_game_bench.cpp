// The simulator playing the scripted ten-minute game at level 5 (bench/scripts), in-process.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/sim_run.h"

namespace {

namespace fs = std::filesystem;

// The stored best of 30000 is above anything 441 cells at level 5 can score (about 2200), so the
// game ends without the name entry.
constexpr const char* settings =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n30000\r\n";

std::string script() {
    std::ifstream in(fs::path(PELZAK_BENCH_DIR) / "scripts" / "ten_minute_game.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void play(benchmark::State& state, bool trace) {
    const fs::path dir = fs::temp_directory_path() / "pelzak-bench-game";
    fs::create_directories(dir);
    // Overwriting lets a copy left by an interrupted run stand in the folder without an exception.
    fs::copy_file(PELZAK_BGI_FILE, dir / "EGAVGA.BGI", fs::copy_options::overwrite_existing);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    // Read once before the loop, so the script's file access stays out of the timing.
    const std::string text = script();
    pelzak::sim::SimOptions options;
    options.trace = trace;
    std::int64_t end_us = 0;
    for (auto _ : state) {
        // Written afresh so that each pass starts from the same settings; the temporary stream
        // closes at the semicolon, before the run reads the file.
        std::ofstream(dir / "pelzak.ini", std::ios::binary) << settings;
        const auto run = pelzak::sim::run_sim(text, options);
        if (run.status != 0) state.SkipWithError("the game did not end normally");
        end_us = run.end_us;
    }
    // Microseconds to minutes: 600,000,000 gives 10.
    state.counters["virtual_minutes"] = static_cast<double>(end_us) / 60e6;
    fs::current_path(previous);
    fs::remove_all(dir);
}

void BM_ten_minute_game(benchmark::State& state) {
    play(state, false);
}
BENCHMARK(BM_ten_minute_game)->Unit(benchmark::kMillisecond);

void BM_ten_minute_game_traced(benchmark::State& state) {
    play(state, true);
}
BENCHMARK(BM_ten_minute_game_traced)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
