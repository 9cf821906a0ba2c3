#include "game/board.h"

#include "platform/graphics.h"

namespace pelzak {

namespace {

// The connector on the side of current that faces previous. The tests run in this order, each
// on one coordinate only, so for an orthogonal link exactly one of them holds.
void draw_connector(CellPos current, CellPos previous) {
    const int c = current.column;
    const int r = current.row;
    if (c == previous.column + 1) {
        line(22 * c - 13, 22 * r - 12, 22 * c - 13, 22 * r + 8);
    } else if (c == previous.column - 1) {
        line(22 * c + 9, 22 * r - 12, 22 * c + 9, 22 * r + 8);
    } else if (r == previous.row + 1) {
        line(22 * c - 12, 22 * r - 13, 22 * c + 8, 22 * r - 13);
    } else if (r == previous.row - 1) {
        line(22 * c - 12, 22 * r + 9, 22 * c + 8, 22 * r + 9);
    }
}

}  // namespace

void draw_cell(CellPos pos, std::int16_t colour) {
    setcolor(colour);
    const int left = cell_left(pos.column);
    const int top = cell_top(pos.row);
    for (int y = top; y < top + cell_extent; ++y)
        line(left, y, left + cell_extent - 1, y);
}

void draw_snake(const Board& board, CellPos tail, CellPos head) {
    setcolor(snake_colour);
    CellPos current = tail;
    draw_cell(current, snake_colour);
    // A sound chain reaches the head within the board's cell count; the bound and the link test
    // only keep a broken board from running off it.
    for (int step = 1; step < board_cells && current != head; ++step) {
        const Cell cell = board.at(current);
        if (!holds_link(cell) || !on_board(cell.nextColumn, cell.nextRow)) break;
        const CellPos previous = current;
        current = link_of(cell);
        draw_connector(current, previous);
        draw_cell(current, snake_colour);
    }
}

CellPos erase_tail(Board& board, CellPos tail) {
    const int c = tail.column;
    const int r = tail.row;
    setcolor(0);
    // All four gaps: the only connector that touches the tail is the one to its next segment.
    line(22 * c - 13, 22 * r - 12, 22 * c - 13, 22 * r + 8);
    line(22 * c + 9, 22 * r - 12, 22 * c + 9, 22 * r + 8);
    line(22 * c - 12, 22 * r - 13, 22 * c + 8, 22 * r - 13);
    line(22 * c - 12, 22 * r + 9, 22 * c + 8, 22 * r + 9);
    draw_cell(tail, 0);
    const CellPos next = link_of(board.at(tail));
    board.at(tail) = empty_cell;
    return next;
}

}  // namespace pelzak
