// The game's drawing and turns: one turn's draw_snake for a snake on every cell of the board,
// and a whole simulated game of a thousand turns. A turn's drawing has to stay far below the
// shortest wait between turns, 50 ms at level 10.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "game/board.h"
#include "game/countdown.h"
#include "game/game_end.h"
#include "game/game_state.h"
#include "game/game_turns.h"
#include "hosts/sim/sim_host.h"
#include "runs/run.h"
#include "settings/settings.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/sim_run.h"

namespace {

using namespace pelzak;

// Enters a folder with the driver file for the simulated PC, and leaves it again.
class BenchDir {
  public:
    BenchDir() : previous_(std::filesystem::current_path()) {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / "pelzak-bench";
        fs::create_directories(dir);
        fs::copy_file(PELZAK_BGI_FILE, dir / "EGAVGA.BGI", fs::copy_options::overwrite_existing);
        fs::current_path(dir);
    }
    ~BenchDir() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

// Every cell once, bottom row first, each row the other way round: 441 segments.
void fill_board(GameState& game) {
    std::vector<CellPos> path;
    for (int r = board_size; r >= 1; --r) {
        for (int i = 1; i <= board_size; ++i) {
            const int c = (board_size - r) % 2 == 0 ? i : board_size + 1 - i;
            path.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r)});
        }
    }
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        game.board.at(path[i]) = link_to(path[i + 1]);
    game.tail = path.front();
    game.head = path.back();
}

benchmark::State* current = nullptr;

void draw_full_snake_loop() {
    graphics_switch("start");
    GameState game;
    fill_board(game);
    for (auto _ : *current)
        draw_snake(game.board, game.tail, game.head);
}

void BM_draw_snake_441_segments(benchmark::State& state) {
    BenchDir dir;
    current = &state;
    sim::SimHost host(sim::SimConfig{});
    run_program(host, draw_full_snake_loop);
    state.counters["segments"] = board_cells;
}
BENCHMARK(BM_draw_snake_441_segments)->Unit(benchmark::kMicrosecond);

// A closed route over every cell but (21, 1) that starts along the first snake: the bottom row
// to the right, the rows above it in turn leftwards and rightwards over columns 2 to 21, the two
// top rows up and down column by column from 20 to 2, then down column 1. A snake on it never
// meets itself and eats every food but one placed on (21, 1).
std::uint8_t route_direction(CellPos head) {
    const int c = head.column;
    const int r = head.row;
    if (c == 1) return r == board_size ? dir_right : dir_down;
    if (r >= 3) {
        if ((board_size - r) % 2 == 0) return c < board_size ? dir_right : dir_up;
        return c > 2 ? dir_left : dir_up;
    }
    if (c == board_size) return dir_left;  // (21, 2)
    const bool upwards = (20 - c) % 2 == 0;
    if (upwards) return r == 2 ? dir_up : dir_left;
    return r == 1 ? dir_down : dir_left;
}

constexpr int game_turns = 1000;
int turns_played = 0;
int final_length = 0;

// A whole game as play_game plays it, with the route steering instead of keys.
void steered_game() {
    settings = Settings{};
    settings.soundText = "Tak";
    settings.level = 10;
    settings.countdown = 1;
    settings.bestScore = 32767;
    graphics_switch("start");
    draw_main_screen();
    run_countdown();
    GameState game;
    set_up_board(game);
    for (turns_played = 0; turns_played < game_turns && !game.gameOver; ++turns_played) {
        game.direction = route_direction(game.head);
        play_turn(game);
    }
    final_length = 10 + game.foodCount;
    end_game();
}

void BM_whole_game_1000_turns(benchmark::State& state) {
    BenchDir dir;
    sim::SimOptions options;
    options.trace = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(sim::run_sim_entry("", steered_game, options).status);
    state.counters["turns"] = turns_played;
    state.counters["length"] = final_length;
    state.counters["per_turn"] = benchmark::Counter(
        static_cast<double>(turns_played) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_whole_game_1000_turns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
