// Where the options dialog draws: its box, its four rows, the value fields and the selection bar.
#pragma once

#include <cstdint>

namespace pelzak::options {

// Rows are named by the top y of the bar that frames them.
inline constexpr std::int16_t sound_row = 195;
inline constexpr std::int16_t level_row = 215;
inline constexpr std::int16_t countdown_row = 235;
inline constexpr std::int16_t save_row = 255;
inline constexpr std::int16_t row_step = 20;

// The bar: an outline from (bar_column, row) to (bar_column + bar_width, row + bar_height). The
// pointer counts only strictly inside its columns and strictly between its top and bottom lines.
inline constexpr std::int16_t bar_column = 180;
inline constexpr int bar_width = 160;
inline constexpr int bar_height = 15;

// Labels and values stand 5 pixels below their row's top.
inline constexpr int text_drop = 5;
inline constexpr int label_x = 185;
inline constexpr int save_label_x = 190;

// The three blank cells between a label's "<" and ">"; a value command clears only these, over
// the top seven pixel rows of the text.
inline constexpr int value_x = 305;
inline constexpr int value_right = 328;
inline constexpr int value_rows = 7;

// The box over the play area and the line under its title.
inline constexpr int box_left = 170;
inline constexpr int box_top = 170;
inline constexpr int box_right = 350;
inline constexpr int box_bottom = 285;
inline constexpr int title_x = 225;
inline constexpr int title_y = 177;
inline constexpr int title_line_y = 190;

inline constexpr const char* title = "* Opcje *";
inline constexpr const char* sound_label = "D\xABwi\xA9k      : <   >";  // "Dźwięk      : <   >"
inline constexpr const char* level_label = "Poziom      : <   >";
inline constexpr const char* countdown_label = "Odliczaj od : <   >";
inline constexpr const char* save_label = "   Zapisz opcje   ";

}  // namespace pelzak::options
