// The play area left of the side panel, inside the screen's frame, where the board and the
// dialogs are drawn.
#pragma once

namespace pelzak {

inline constexpr int play_area_left = 2;
inline constexpr int play_area_top = 2;
inline constexpr int play_area_right = 478;
inline constexpr int play_area_bottom = 478;

// Erases the play area, row by row from the top; leaves the colour at black.
void clear_play_area();

}  // namespace pelzak
