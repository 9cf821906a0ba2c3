/*
 * Checks a board in two passes that share one table of visited cells. The first follows the links
 * from tail to head and marks each segment; the second scans the cells left unmarked for stray
 * links and counts the food. The first fault found is returned as text, which the debug assertion
 * prints before it aborts.
 */
#include "game/board_check.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pelzak {

namespace {

std::string text_of(CellPos pos) {
    std::string text = "(";
    text += std::to_string(pos.column);
    text += ", ";
    text += std::to_string(pos.row);
    text += ")";
    return text;
}

bool neighbours(CellPos a, CellPos b) {
    const int dc = std::abs(a.column - b.column);
    const int dr = std::abs(a.row - b.row);
    // A diagonal step sums to 2 and a cell linked to itself to 0, so both fail.
    return dc + dr == 1;
}

}  // namespace

std::string board_fault(const GameState& game) {
    const Board& board = game.board;
    if (!on_board(game.tail.column, game.tail.row)) return "tail off the board";
    if (!on_board(game.head.column, game.head.row)) return "head off the board";

    std::array<bool, board_cells> on_chain{};
    auto mark = [&on_chain](CellPos pos) -> bool& {
        // Positions must be on the board: (1, 1) gives 0 and (21, 21) gives 440, the last entry.
        return on_chain[static_cast<std::size_t>(pos.column - 1) * board_size + (pos.row - 1)];
    };
    CellPos current = game.tail;
    while (current != game.head) {
        // Each pass marks a new cell, so even a looping chain ends within 441 passes.
        if (mark(current)) return "the chain runs in a loop at " + text_of(current);
        mark(current) = true;
        const Cell cell = board.at(current);
        if (!holds_link(cell)) return "segment " + text_of(current) + " holds no link";
        const CellPos next = link_of(cell);
        // The range test must come before next becomes current, which indexes the table and the
        // board.
        if (!on_board(next.column, next.row) || !neighbours(current, next)) {
            return "link from " + text_of(current) + " is not to a neighbour";
        }
        current = next;
    }
    // The loop stops before marking the head; marked here, its cell is skipped below and food
    // under it is not counted.
    mark(game.head) = true;

    const Cell head_cell = board.at(game.head);
    if (head_cell != empty_cell && head_cell != food_cell) return "the head's cell holds a link";

    int food = 0;
    bool empty_left = false;
    for (std::uint8_t c = 1; c <= board_size; ++c) {
        for (std::uint8_t r = 1; r <= board_size; ++r) {
            const CellPos pos{c, r};
            if (mark(pos)) continue;
            const Cell cell = board.at(pos);
            if (holds_link(cell)) return "a link off the chain at " + text_of(pos);
            if (cell == food_cell) ++food;
            if (cell == empty_cell) empty_left = true;
        }
    }
    if (food > 1) return std::to_string(food) + " cells hold food";
    // A negative foodCount, or a board with no empty cell off the chain, excuses missing food.
    if (game.foodCount >= 0 && food == 0 && empty_left) return "no food on the board";
    return {};
}

void assert_board_sound([[maybe_unused]] const GameState& game) {
#ifndef NDEBUG
    const std::string fault = board_fault(game);
    if (!fault.empty()) {
        std::fprintf(stderr, "pelzak: broken board: %s\n", fault.c_str());
        std::abort();
    }
#endif
}

}  // namespace pelzak
