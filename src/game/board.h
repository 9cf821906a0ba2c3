// The board of one game: 21 × 21 cells that hold the snake as a chain of links from its tail to
// its head, and the food as a mark; and the drawing of both on the play area.
#pragma once

#include <array>
#include <cstdint>

#include "screen/colours.h"

namespace pelzak {

inline constexpr int board_size = 21;  // cells per side, positions 1 to 21
inline constexpr int board_cells = board_size * board_size;

struct CellPos {
    std::uint8_t column = 0;  // 1 to 21, from the left
    std::uint8_t row = 0;     // 1 to 21, from the top
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// What one square holds: 0 and 0 (empty, or the head), FOOD_MARK twice (the food), or the
// position of the next segment toward the head.
struct Cell {
    std::uint8_t nextColumn = 0;
    std::uint8_t nextRow = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The character "2": no link between positions 1 and 21 can read as it.
inline constexpr std::uint8_t FOOD_MARK = '2';
inline constexpr Cell empty_cell{0, 0};
inline constexpr Cell food_cell{FOOD_MARK, FOOD_MARK};

inline bool holds_link(Cell cell) {
    return cell != empty_cell && cell != food_cell;
}
inline CellPos link_of(Cell cell) {
    return CellPos{cell.nextColumn, cell.nextRow};
}
inline Cell link_to(CellPos pos) {
    return Cell{pos.column, pos.row};
}
inline bool on_board(int column, int row) {
    return column >= 1 && column <= board_size && row >= 1 && row <= board_size;
}

// Indexed by column first and row second, both from 1.
class Board {
  public:
    Cell& at(CellPos pos) { return cells_[index(pos)]; }
    const Cell& at(CellPos pos) const { return cells_[index(pos)]; }
    void clear() { cells_.fill(empty_cell); }

  private:
    static std::size_t index(CellPos pos) {
        return static_cast<std::size_t>(pos.column - 1) * board_size + (pos.row - 1);
    }
    std::array<Cell, board_cells> cells_{};
};

// Screen geometry: cell (c, r) covers x 22c − 12 to 22c + 8 and y 22r − 12 to 22r + 8; one
// pixel column and row stay free between neighbours for the connectors.
inline constexpr int cell_left(int column) {
    return 22 * column - 12;
}
inline constexpr int cell_top(int row) {
    return 22 * row - 12;
}
inline constexpr int cell_extent = 21;  // pixels per side of a square

inline constexpr int snake_colour = colour::yellow;

// Fills the cell's square with 21 horizontal lines in colour, top row first; leaves the colour.
void draw_cell(CellPos pos, std::int16_t colour);
// Draws every segment from tail to head with the connectors between them, in snake_colour.
void draw_snake(const Board& board, CellPos tail, CellPos head);
// Removes the tail from the screen and the board; returns the new tail.
CellPos erase_tail(Board& board, CellPos tail);

}  // namespace pelzak
