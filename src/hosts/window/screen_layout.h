// Where the 640 × 480 surface sits in the window: scaled by the largest whole factor that fits,
// centred, with black borders, so every pixel is a crisp square (the platform's picture fit, by
// the window's rule).
#pragma once

namespace pelzak::sdl {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct ScreenLayout {
    int scale = 1;
    Rect frame;  // the surface's place in the window's drawable area, in pixels

    // The surface pixel under a point of the drawable area, clamped to 0–639 and 0–479; false
    // where the point is off the frame (on a border, or outside the area) and was clamped.
    bool surface_point(int x, int y, int& surface_x, int& surface_y) const;
};

// The layout for a drawable area of this size, in pixels (at least a factor of 1, cut off at the
// right and bottom where even that does not fit).
ScreenLayout fit_screen(int drawable_w, int drawable_h);

// The whole factor for the first window: the largest that leaves a comfortable margin on a
// desktop with this usable area (in the window system's units); at least 1.
int first_window_scale(int usable_w, int usable_h);

}  // namespace pelzak::sdl
