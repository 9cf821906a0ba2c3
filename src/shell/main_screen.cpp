#include "shell/main_screen.h"

namespace pelzak {

void draw_main_screen() {}
void clear_play_area() {}

}  // namespace pelzak
