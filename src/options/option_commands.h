// The options dialog's commands and what each one does to Settings.
#pragma once

#include <cstdint>
#include <string>

namespace pelzak::options {

// A command is coded by the top y of the row that issues it, plus 0, 1 or 2.
inline constexpr std::int16_t no_command = 0;
inline constexpr std::int16_t toggle_sound = 195;
inline constexpr std::int16_t level_down = 215;
inline constexpr std::int16_t level_up = 216;
inline constexpr std::int16_t level_next = 217;
inline constexpr std::int16_t countdown_down = 235;
inline constexpr std::int16_t countdown_up = 236;
inline constexpr std::int16_t countdown_next = 237;
inline constexpr std::int16_t save_and_close = 255;

// What a key asks of the row that the bar is on; on the level and countdown rows each key's
// command lies this far above the row's own code.
enum class RowKey { left = 0, right = 1, enter = 2 };

// The command that a key gives on a row; no_command where the row has none.
std::int16_t key_command(std::int16_t row, RowKey key);

// True for the commands that change one shown value.
bool is_value_command(std::int16_t command);

// The row whose value a value command changes.
std::int16_t row_of(std::int16_t command);

// Changes the value that a value command names: the sound between "Tak" and "Nie"; the level or
// the countdown one down while above 1, one up while below 10, or to the next one, where anything
// from 10 up becomes 1. Any other command changes nothing.
void change_value(std::int16_t command);

// The text shown in a value row's field, made afresh from Settings.
std::string value_text(std::int16_t row);

}  // namespace pelzak::options
