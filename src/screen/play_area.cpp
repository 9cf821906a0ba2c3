/*
 * Blanks the square from (2, 2) to (478, 478) with 477 horizontal lines.
 */
#include "screen/play_area.h"

#include "screen/fill_rows.h"

namespace pelzak {

void clear_play_area() {
    erase_area(play_area_left, play_area_top, play_area_right, play_area_bottom);
}

}  // namespace pelzak
