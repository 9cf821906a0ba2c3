/*
 * Keeps the snake as links in the board: each body cell names the next cell towards the head, and
 * the head's own cell holds no link.
 */
#include "game/game_state.h"

namespace pelzak {

void set_up_board(GameState& game) {
    game.board.clear();
    // Columns 1 to 8 link rightwards, the last of them to column 9, the head.
    for (std::uint8_t c = 1; c <= 8; ++c)
        game.board.at({c, board_size}) = link_to({static_cast<std::uint8_t>(c + 1), board_size});
    game.tail = {1, board_size};
    game.head = {9, board_size};
    game.direction = dir_right;
    game.gameOver = false;
    game.foodNeeded = true;
    game.lastKey = '0';
    game.foodCount = -1;
}

void move_head(GameState& game) {
    int column = game.head.column;
    int row = game.head.row;
    switch (game.direction) {
        case dir_up:
            --row;
            break;
        case dir_down:
            ++row;
            break;
        case dir_left:
            --column;
            break;
        default:
            ++column;
            break;  // dir_right
    }
    // Tested before the board lookup, so column 0 never reaches at().
    if (!on_board(column, row)) {
        game.gameOver = true;
        return;
    }
    const CellPos target{static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
    const Cell cell = game.board.at(target);
    if (holds_link(cell)) {
        game.gameOver = true;
        return;
    }
    // This overwrites whatever the old head cell held, so a food mark still there goes now.
    game.board.at(game.head) = link_to(target);
    game.head = target;
    if (cell == food_cell) game.foodNeeded = true;  // the head's cell keeps the mark for now
}

bool has_room_for_food(const Board& board, CellPos head) {
    for (std::uint8_t c = 1; c <= board_size; ++c) {
        for (std::uint8_t r = 1; r <= board_size; ++r) {
            const CellPos pos{c, r};
            // The head's cell can read as empty because it holds no link, hence the second test.
            if (board.at(pos) == empty_cell && pos != head) return true;
        }
    }
    return false;
}

}  // namespace pelzak
