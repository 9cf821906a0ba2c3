// Which displays the environment names, and why the window could not be opened where it could
// not: what the host found, for the program to tell the player.
#pragma once

#include <string>

namespace pelzak::sdl {

// DISPLAY (X) and WAYLAND_DISPLAY, each set and not empty.
bool x_display_named();
bool wayland_display_named();
inline bool display_named() {
    return x_display_named() || wayland_display_named();
}

struct DisplayProblem {
    bool happened = false;
    bool named = false;  // DISPLAY or WAYLAND_DISPLAY was set
    std::string detail;  // SDL's words
};

}  // namespace pelzak::sdl
