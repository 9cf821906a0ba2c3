#include "game/board.h"

#include "pc/graphics.h"
#include "screen/colours.h"
#include "screen/fill_rows.h"

namespace pelzak {

namespace {

enum class Side { left, right, top, bottom };

// A connector fills the one-pixel gap on one side of a cell's square, along the whole side.
void draw_connector_at(CellPos pos, Side side) {
    const int left = cell_left(pos.column);
    const int right = left + cell_extent - 1;
    const int top = cell_top(pos.row);
    const int bottom = top + cell_extent - 1;
    switch (side) {
        case Side::left:
            line(left - 1, top, left - 1, bottom);
            break;
        case Side::right:
            line(right + 1, top, right + 1, bottom);
            break;
        case Side::top:
            line(left, top - 1, right, top - 1);
            break;
        case Side::bottom:
            line(left, bottom + 1, right, bottom + 1);
            break;
    }
}

// The connector on the side of current that faces previous. The tests run in this order, each
// on one coordinate only, so for an orthogonal link exactly one of them holds.
void draw_connector(CellPos current, CellPos previous) {
    if (current.column == previous.column + 1) {
        draw_connector_at(current, Side::left);
    } else if (current.column == previous.column - 1) {
        draw_connector_at(current, Side::right);
    } else if (current.row == previous.row + 1) {
        draw_connector_at(current, Side::top);
    } else if (current.row == previous.row - 1) {
        draw_connector_at(current, Side::bottom);
    }
}

}  // namespace

void draw_cell(CellPos pos, std::int16_t colour) {
    setcolor(colour);
    const int left = cell_left(pos.column);
    const int top = cell_top(pos.row);
    fill_rows(left, top, left + cell_extent - 1, top + cell_extent - 1);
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
    setcolor(colour::black);
    // All four gaps: the only connector that touches the tail is the one to its next segment.
    for (const Side side : {Side::left, Side::right, Side::top, Side::bottom})
        draw_connector_at(tail, side);
    draw_cell(tail, colour::black);
    const CellPos next = link_of(board.at(tail));
    board.at(tail) = empty_cell;
    return next;
}

}  // namespace pelzak
