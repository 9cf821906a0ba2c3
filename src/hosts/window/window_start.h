// Where a window starts and how big: the remembered place and size, or the first window's,
// kept on the desktop. A place or size that fits no display's usable area is pulled onto the
// nearest display, and a size too big for it shrinks to the largest whole factor of 640 × 480
// that fits. Pure, so that a test can give it any desktop.
#pragma once

#include <optional>
#include <vector>

namespace pelzak::sdl {

// A display's usable area (without panels and docks), in the window system's units.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

struct WindowStart {
    int width = 0;
    int height = 0;
    std::optional<int> x;  // unset: centred on the first display
    std::optional<int> y;
};

// wanted: the remembered size (0 or below 640 × 480: the first window's) and place (unset:
// centred). areas: every display's usable area, the first display's first; none known: the
// size and place are kept as they are, but for the first window's size at a factor of 1.
WindowStart window_start(const WindowStart& wanted, const std::vector<Area>& areas);

// The first window's size where no size is remembered: the largest whole factor that leaves
// room for the window manager's frame on this area.
WindowStart first_window_size(const Area& area);

}  // namespace pelzak::sdl
