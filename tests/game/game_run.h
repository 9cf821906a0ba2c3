// Playing one game on the simulated PC from chosen settings, and reading the board off the
// screen it leaves.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/board.h"
#include "game/game_play.h"
#include "settings/settings.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/run_with.h"
#include "support/sim_run.h"
#include "support/trace_reading.h"

namespace pelzak::test {

struct GameSetup {
    std::string sound = "Nie";
    std::int16_t level = 10;
    std::int16_t countdown = 1;
    std::string bestName = "Ala";
    std::int16_t bestScore = 1000;
};

inline void start_game_screen(const GameSetup& setup) {
    settings = Settings{};
    settings.soundText = setup.sound;
    settings.level = setup.level;
    settings.countdown = setup.countdown;
    settings.bestName = setup.bestName;
    settings.bestScore = setup.bestScore;
    graphics_switch("start");
    draw_main_screen();
}

// The main screen drawn from setup, then one game, as "1. Nowa gra" plays it.
inline sim::SimRun play(std::string_view script, const GameSetup& setup = {},
                        const sim::SimOptions& options = {}) {
    return run_with(
        script,
        [&setup] {
            start_game_screen(setup);
            play_game();
        },
        options);
}

// The colour of every pixel of the cell's square, or -1 when they differ.
inline int cell_colour(const sim::SimRun& run, CellPos pos) {
    const int left = cell_left(pos.column);
    const int top = cell_top(pos.row);
    const int colour = run.pixel(left, top);
    for (int y = top; y < top + cell_extent; ++y)
        for (int x = left; x < left + cell_extent; ++x)
            if (run.pixel(x, y) != colour) return -1;
    return colour;
}

// The colour of the 21-pixel gap line between two neighbouring cells, or -1 when mixed.
inline int gap_colour(const sim::SimRun& run, CellPos a, CellPos b) {
    int colour = -2;
    for (int i = 0; i < cell_extent; ++i) {
        int x = 0;
        int y = 0;
        if (a.row == b.row) {
            x = 22 * std::min(a.column, b.column) + 9;
            y = cell_top(a.row) + i;
        } else {
            x = cell_left(a.column) + i;
            y = 22 * std::min(a.row, b.row) + 9;
        }
        const int p = run.pixel(x, y);
        if (colour == -2) colour = p;
        if (p != colour) return -1;
    }
    return colour;
}

// The lit cells of the board, row by row, as a picture: '#' snake or food, '.' black, '?' mixed.
inline std::string board_picture(const sim::SimRun& run) {
    std::string picture;
    for (std::uint8_t r = 1; r <= board_size; ++r) {
        for (std::uint8_t c = 1; c <= board_size; ++c) {
            const int colour = cell_colour(run, {c, r});
            picture += colour == snake_colour ? '#' : colour == 0 ? '.' : '?';
        }
        picture += '\n';
    }
    return picture;
}

// The picture board_picture gives for these lit cells.
inline std::string picture_of(const std::vector<CellPos>& lit) {
    std::string picture;
    for (std::uint8_t r = 1; r <= board_size; ++r) {
        for (std::uint8_t c = 1; c <= board_size; ++c)
            picture += std::find(lit.begin(), lit.end(), CellPos{c, r}) != lit.end() ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

// The cells of one row from column first to column last, or of one column.
inline std::vector<CellPos> row_cells(int row, int first, int last) {
    std::vector<CellPos> cells;
    for (int c = first; c <= last; ++c)
        cells.push_back({static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(row)});
    return cells;
}
inline std::vector<CellPos> column_cells(int column, int first, int last) {
    std::vector<CellPos> cells;
    for (int r = first; r <= last; ++r)
        cells.push_back({static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(r)});
    return cells;
}
inline std::vector<CellPos> operator+(std::vector<CellPos> a, const std::vector<CellPos>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Trace lines whose call, without its time, is call or starts with call and a space: "delay_ms"
// finds every wait, "delay_ms 50" the waits of 50 ms.
inline std::vector<std::string> calls(const sim::SimRun& run, std::string_view call) {
    std::vector<std::string> found;
    for (const std::string& line : run.trace) {
        const std::string_view rest = std::string_view(line).substr(line.find(' ') + 1);
        if (rest == call || (rest.starts_with(call) && rest[call.size()] == ' '))
            found.push_back(line);
    }
    return found;
}

// Script lines at absolute times in milliseconds, given in any order.
class Script {
  public:
    Script& at(int ms, std::string line) {
        lines_.emplace_back(ms, std::move(line));
        return *this;
    }
    std::string text() const {
        auto sorted = lines_;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string script;
        int now = 0;
        for (const auto& [ms, line] : sorted) {
            if (ms > now) script += "wait " + std::to_string(ms - now) + "\n";
            now = std::max(now, ms);
            script += line + "\n";
        }
        return script;
    }

  private:
    std::vector<std::pair<int, std::string>> lines_;
};

// With countdown 1, level 10 and no food eaten after the first: the time at which turn n (from
// 1) takes its key. Turn 1 waits 50 ms after the countdown's 700; the first food adds 150.
inline int key_read_ms(int turn) {
    return turn == 1 ? 750 : 900 + 50 * (turn - 1);
}
// A time shortly before turn n takes its key, after turn n - 1 took its own.
inline int before_turn(int turn) {
    return key_read_ms(turn) - 10;
}

// "HH:MM:SS.cc" for hundredths since midnight.
inline std::string clock_text(int cs) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", cs / 360000, cs / 6000 % 60,
                  cs / 100 % 60, cs % 100);
    return text;
}

// The runtime's random formula, seeded as reseed_random seeds it at this time of day
// (hundredths since midnight).
struct RandomFormula {
    std::uint32_t seed;
    explicit RandomFormula(int cs)
        : seed((static_cast<std::uint32_t>(cs / 100 % 60 * 256 + cs % 100) << 16) |
               static_cast<std::uint32_t>(cs / 360000 * 256 + cs / 6000 % 60)) {}
    std::uint16_t below(std::uint16_t n) {
        seed = seed * 134775813u + 1u;
        return static_cast<std::uint16_t>((std::uint64_t{seed} * n) >> 32);
    }
};

// Where the food goes when the placement reseeds at this time of day: column then row, each
// drawn again while 0, both again while the cell is taken.
// draws, when given, receives the number of random numbers taken.
inline CellPos predict_food(int cs, const std::function<bool(CellPos)>& taken,
                            int* draws = nullptr) {
    RandomFormula random(cs);
    int count = 0;
    auto draw = [&random, &count] {
        std::uint16_t v = 0;
        do {
            v = random.below(22);
            ++count;
        } while (v == 0);
        return static_cast<std::uint8_t>(v);
    };
    for (;;) {
        CellPos pos;
        pos.column = draw();
        pos.row = draw();
        if (!taken(pos)) {
            if (draws != nullptr) *draws = count;
            return pos;
        }
    }
}

// A start clock (hundredths since midnight, from 12:00 on) whose first food, placed offset_cs
// later beside the first snake of ten segments on the bottom row, lands in cell target.
inline int start_clock_for_first_food(int offset_cs, CellPos target) {
    const int noon = 12 * 360000;
    auto first_snake = [](CellPos p) { return p.row == 21 && p.column <= 10; };
    for (int cs = noon; cs < noon + 6000; ++cs)
        if (predict_food(cs + offset_cs, first_snake) == target) return cs;
    return -1;
}

}  // namespace pelzak::test
