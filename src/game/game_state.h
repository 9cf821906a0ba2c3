// The state of one running game: the board with its snake, and the turn-to-turn values.
#pragma once

#include <cstdint>

#include "game/board.h"

namespace pelzak {

// Directions as the letters the game keeps: up, down, left, right.
inline constexpr std::uint8_t dir_up = 'g';
inline constexpr std::uint8_t dir_down = 'd';
inline constexpr std::uint8_t dir_left = 'l';
inline constexpr std::uint8_t dir_right = 'p';

// keepLength is held as a byte: 12 off, the letter "p" on.
inline constexpr std::uint8_t keep_length_off = 12;
inline constexpr std::uint8_t keep_length_on = 'p';

struct GameState {
    Board board;
    CellPos tail;
    CellPos head;
    std::uint8_t direction = dir_right;
    std::uint8_t lastKey = '0';  // the last code read; for an extended key its scan code
    bool gameOver = false;
    bool foodNeeded = true;
    std::uint8_t keepLength = keep_length_off;  // shown nowhere
    std::int16_t foodCount = -1;                // the first placement makes it 0
};

// The first snake: nine segments in the bottom row, heading right; the turn values reset.
void set_up_board(GameState& game);

// The head's move one cell in direction: on the edge or onto a link (the tail's cell included)
// gameOver goes on and nothing moves; onto the food, foodNeeded goes on.
void move_head(GameState& game);

// True while a cell other than the head's is empty, so that food can still be placed.
bool has_room_for_food(const Board& board, CellPos head);

}  // namespace pelzak
