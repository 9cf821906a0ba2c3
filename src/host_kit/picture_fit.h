// How the 640 × 480 picture fills a room of device pixels: scaled by a whole factor where one
// fills the room closely enough, so that every picture pixel is a square of device pixels, else
// by the exact factor at which it fits; centred in the room. The window and the page both fit
// their picture by this one rule, each with its own bounds.
#pragma once

namespace pelzak {

struct FitRule {
    // The factor never goes below this; a picture larger than its room is centred over it.
    double smallest = 1;
    // A whole factor (at least 1) is taken where it is within this share of the exact one: 0
    // only where the exact factor is whole, 1 always.
    double whole_margin = 1;
};

// The window: whole factors only, never below 1.
inline constexpr FitRule window_fit_rule{1, 1};
// The page: a whole factor where it fills the room to within 8 %, else the exact factor, down to
// an eighth for the tiniest rooms.
inline constexpr FitRule page_fit_rule{1.0 / 8, 0.08};

struct PictureFit {
    double exact = 1;   // the largest factor at which the whole picture fits the room
    double factor = 1;  // the factor it is shown at
    bool whole = true;  // factor is a whole number
    int x = 0, y = 0;   // its corner in the room; negative where it is larger than the room
    int w = 0, h = 0;   // its size in device pixels
};

PictureFit fit_picture(double room_w, double room_h, FitRule rule);

}  // namespace pelzak
