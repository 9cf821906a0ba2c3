// The settings file's two operations on the 68-byte file: the load at start-up, and the save
// after a name entry or the options dialog, with its sync to the disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hosts/sim/sim_host.h"
#include "runs/run.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

namespace fs = std::filesystem;

benchmark::State* current = nullptr;
void (*current_work)() = nullptr;

void run_benchmark_loop() {
    for (auto _ : *current)
        current_work();
}

// Runs the loop as a program on the simulated PC, in a folder holding the written example.
void run_in_game_folder(benchmark::State& state, void (*work)()) {
    const fs::path dir = fs::temp_directory_path() / "pelzak-settings-bench";
    fs::create_directories(dir);
    std::ofstream(dir / "pelzak.ini", std::ios::binary)
        << "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\nAla\r\n120\r\n";
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    current = &state;
    current_work = work;
    pelzak::sim::SimHost host(pelzak::sim::SimConfig{});
    if (pelzak::run_program(host, run_benchmark_loop) != 0) state.SkipWithError("run failed");
    fs::current_path(previous);
    fs::remove_all(dir);
}

void BM_load_settings(benchmark::State& state) {
    run_in_game_folder(state, [] {
        pelzak::settings = pelzak::Settings{};
        pelzak::load_settings();
        benchmark::DoNotOptimize(pelzak::settings.bestScore);
    });
}
BENCHMARK(BM_load_settings)->Unit(benchmark::kMicrosecond);

// The floor under the load: the same file's bytes read with one open, one read and one close.
void BM_floor_read_the_file(benchmark::State& state) {
    run_in_game_folder(state, [] {
        char bytes[128];
        const int fd = ::open("pelzak.ini", O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, bytes, sizeof bytes));
        ::close(fd);
    });
}
BENCHMARK(BM_floor_read_the_file)->Unit(benchmark::kMicrosecond);

void BM_save_settings_with_sync(benchmark::State& state) {
    run_in_game_folder(state, [] {
        pelzak::settings = pelzak::Settings{"Tak", 5, 3, "Ala", 120, 0};
        pelzak::save_settings();
    });
}
BENCHMARK(BM_save_settings_with_sync)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
