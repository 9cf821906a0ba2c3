#include "game/food.h"

#include <cstdint>

#include "game/jingles.h"
#include "pc/graphics.h"
#include "pc/random.h"
#include "screen/colours.h"
#include "screen/fill_rows.h"
#include "settings/decimal_text.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

constexpr int score_colour = colour::light_grey;

// 0 to 21, drawn again while 0: a position on the board.
std::uint8_t random_position() {
    std::uint16_t value = 0;
    do {
        value = random_below(board_size + 1);
    } while (value == 0);
    return static_cast<std::uint8_t>(value);
}

void count_food_and_show_score(GameState& game) {
    game.foodNeeded = false;
    ++game.foodCount;
    settings.score = static_cast<std::int16_t>(game.foodCount * settings.level);  // 16-bit product
    erase_area(500, 44, 638, 59);
    setcolor(score_colour);
    outtextxy(500, 44, decimal_text(settings.score));
}

// Column, then row, each redrawn while it is 0; both again while the cell is not empty or is
// the head's. Needs a free cell.
CellPos pick_food_cell(const Board& board, CellPos head) {
    for (;;) {
        CellPos pos;
        pos.column = random_position();
        pos.row = random_position();
        if (board.at(pos) == empty_cell && pos != head) return pos;
    }
}

}  // namespace

void place_food(GameState& game) {
    if (!has_room_for_food(game.board, game.head)) {
        // The drawing below would never end: the full board ends the game as a collision does.
        count_food_and_show_score(game);
        game.gameOver = true;
        return;
    }
    reseed_random();  // once per placement, from the time of day
    const CellPos pos = pick_food_cell(game.board, game.head);
    game.board.at(pos) = food_cell;
    draw_cell(pos, snake_colour);
    count_food_and_show_score(game);
    play_food_jingle();
}

}  // namespace pelzak
