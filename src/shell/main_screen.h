// The main screen's fixed furniture and the play area that other screens reuse.
#pragma once

namespace pelzak {

void draw_main_screen();
void clear_play_area();

}  // namespace pelzak
