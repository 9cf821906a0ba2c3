// The drawing that every screen leans on: clearing the play area and drawing a line of text.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "hosts/sim/sim_host.h"
#include "pc/graphics.h"
#include "runs/run.h"
#include "screen/play_area.h"
#include "shell/program.h"

namespace {

benchmark::State* current = nullptr;
void (*current_work)() = nullptr;

void run_benchmark_loop() {
    pelzak::graphics_switch("start");
    for (auto _ : *current)
        current_work();
}

// Runs the loop as a program on the simulated PC (no trace), in a folder with the driver file.
void run_on_simulated_pc(benchmark::State& state, void (*work)()) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "pelzak-bench";
    fs::create_directories(dir);
    fs::copy_file(PELZAK_BGI_FILE, dir / "EGAVGA.BGI", fs::copy_options::overwrite_existing);
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    current = &state;
    current_work = work;
    pelzak::sim::SimHost host(pelzak::sim::SimConfig{});
    pelzak::run_program(host, run_benchmark_loop);
    fs::current_path(previous);
}

void BM_clear_play_area(benchmark::State& state) {
    run_on_simulated_pc(state, [] { pelzak::clear_play_area(); });
}
BENCHMARK(BM_clear_play_area)->Unit(benchmark::kMicrosecond);

void BM_outtextxy_40_characters(benchmark::State& state) {
    run_on_simulated_pc(state, [] {
        pelzak::setcolor(14);
        pelzak::outtextxy(10, 100,
                          "Pozdrawiam wszystkich opr\xA2"
                          "cz : cdn.. 123");
    });
}
BENCHMARK(BM_outtextxy_40_characters)->Unit(benchmark::kMicrosecond);

void BM_outtextxy_40_characters_size_2(benchmark::State& state) {
    run_on_simulated_pc(state, [] {
        pelzak::setcolor(10);
        pelzak::settextstyle(0, 0, 2);
        pelzak::outtextxy(0, 100, "Pomocy NIEMA :) Pomocy NIEMA :) Pomocy NI");
    });
}
BENCHMARK(BM_outtextxy_40_characters_size_2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
