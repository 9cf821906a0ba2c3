#include "game/game_turns.h"

#include <array>

#include "game/board_check.h"
#include "game/food.h"
#include "host_kit/pc_keys.h"
#include "pc/keyboard.h"
#include "pc/timing.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

void steer(GameState& game, std::uint8_t scan) {
    std::uint8_t& d = game.direction;
    switch (scan) {
        case pc_key::scan_up:
            if (d != dir_down) d = dir_up;
            break;
        case pc_key::scan_down:
            if (d != dir_up) d = dir_down;
            break;
        case pc_key::scan_left:
            if (d != dir_right) d = dir_left;
            break;
        case pc_key::scan_right:
            if (d != dir_left) d = dir_right;
            break;
        case scan_alt_x:
            game.keepLength = game.keepLength == keep_length_on ? keep_length_off : keep_length_on;
            break;
        default:
            break;
    }
}

// lastKey is acted on in every turn, whether or not a key was read in it.
void act_on_last_key(GameState& game) {
    if (game.lastKey == 0) {
        game.lastKey = read_key();  // the scan code follows at once
        steer(game, game.lastKey);
    } else if (game.lastKey == key_enter) {
        // Enter pauses; the key that ends the pause stays queued for the next turn.
        while (!key_pressed()) {
        }
    }
}

}  // namespace

std::uint16_t turn_wait_ms(std::int16_t level) {
    constexpr std::array<std::uint16_t, 10> waits{450, 400, 350, 300, 250, 200, 150, 100, 75, 50};
    if (level < 1 || level > 10) return 0;
    return waits[static_cast<std::size_t>(level - 1)];
}

void play_turn(GameState& game) {
    draw_snake(game.board, game.tail, game.head);
    if (const std::uint16_t wait = turn_wait_ms(settings.level); wait > 0) delay_ms(wait);
    if (key_pressed()) game.lastKey = read_key();  // at most one key per turn
    act_on_last_key(game);
    move_head(game);
    if ((!game.foodNeeded && !game.gameOver) || game.keepLength == keep_length_on) {
        game.tail = erase_tail(game.board, game.tail);
    }
    if (game.foodNeeded) place_food(game);
    assert_board_sound(game);
}

void play_turns(GameState& game) {
    do {
        play_turn(game);
    } while (!game.gameOver && game.lastKey != key_esc);
}

}  // namespace pelzak
