// Why the window could not be opened, where it could not: what the host found, for the program
// to tell the player.
#pragma once

#include <string>

namespace pelzak::sdl {

struct DisplayProblem {
    bool happened = false;
    bool named = false;  // DISPLAY or WAYLAND_DISPLAY was set
    std::string detail;  // SDL's words
};

}  // namespace pelzak::sdl
