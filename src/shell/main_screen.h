// The main screen's fixed furniture: the frame, the side panel, the menu and the credits.
#pragma once

namespace pelzak {

void draw_main_screen();

}  // namespace pelzak
