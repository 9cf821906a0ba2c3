// Where the 640 × 480 surface sits in the window: scaled by the largest whole factor that fits,
// centred, with black borders, so every pixel is a crisp square (the platform's picture fit, by
// the window's rule). Or, filling the window, by the page's rule: a whole factor where one fills
// it closely, else the largest 4:3 picture that fits, drawn at the next whole factor up and
// filtered down (sharp bilinear: blends only where two pixels meet).
#pragma once

#include <optional>
#include <string_view>

namespace pelzak::sdl {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

enum class ScaleMode { whole, fill };

// "whole" or "fill", as the command line and the window's config name them.
std::optional<ScaleMode> scale_mode_named(std::string_view name);
const char* scale_mode_name(ScaleMode mode);

struct ScreenLayout {
    int scale = 1;  // the whole factor the picture is drawn at
    Rect frame;     // the surface's place in the window's drawable area, in pixels
    // The picture drawn at scale is filtered down to the frame's size; factor is the frame's
    // size over the surface's.
    bool filtered = false;
    double factor = 1;

    // The surface pixel under a point of the drawable area, clamped to 0–639 and 0–479; false
    // where the point is off the frame (on a border, or outside the area) and was clamped.
    bool surface_point(int x, int y, int& surface_x, int& surface_y) const;
};

// The layout for a drawable area of this size, in pixels (at least a factor of 1, cut off at the
// right and bottom where even that does not fit).
ScreenLayout fit_screen(int drawable_w, int drawable_h, ScaleMode mode = ScaleMode::whole);

// The whole factor for the first window: the largest that leaves a comfortable margin on a
// desktop with this usable area (in the window system's units); at least 1.
int first_window_scale(int usable_w, int usable_h);

}  // namespace pelzak::sdl
