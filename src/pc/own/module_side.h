// What the PC's modules offer the PC itself and its runs, never the program: each module as a
// run starts, and the pointer fields of the screen brought up to date with the mouse driver and
// the graphics mode. A module's reset also registers its input receiver with the core.
#pragma once

namespace pelzak {

// Out of graphics mode with the library's defaults.
void reset_graphics();
// An empty key queue.
void reset_keyboard();
// No driver (mouse_reset installs it).
void reset_mouse_driver();
// The seed 0.
void reset_random();
// Text mode.
void reset_video_mode();

void update_pointer();

}  // namespace pelzak
