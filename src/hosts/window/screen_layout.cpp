#include "hosts/window/screen_layout.h"

#include <algorithm>

#include "host_kit/host.h"
#include "host_kit/picture_fit.h"

namespace pelzak::sdl {

ScreenLayout fit_screen(int drawable_w, int drawable_h) {
    const PictureFit fit = fit_picture(drawable_w, drawable_h, window_fit_rule);
    ScreenLayout layout;
    layout.scale = static_cast<int>(fit.factor);
    // A window smaller than the picture shows its top left part.
    layout.frame = Rect{std::max(0, fit.x), std::max(0, fit.y), fit.w, fit.h};
    return layout;
}

bool ScreenLayout::surface_point(int x, int y, int& surface_x, int& surface_y) const {
    bool on_frame = true;
    // Floor division, so that points left of or above the frame clamp to 0.
    auto to_surface = [this, &on_frame](int v, int origin, int limit) {
        const int offset = v - origin;
        const int pixel = offset >= 0 ? offset / scale : -1;
        const int clamped = std::clamp(pixel, 0, limit - 1);
        if (clamped != pixel) on_frame = false;
        return clamped;
    };
    surface_x = to_surface(x, frame.x, screen_width);
    surface_y = to_surface(y, frame.y, screen_height);
    return on_frame;
}

int first_window_scale(int usable_w, int usable_h) {
    // Room is left for the window's frame and title bar.
    return static_cast<int>(fit_picture(usable_w - 32, usable_h - 64, window_fit_rule).factor);
}

}  // namespace pelzak::sdl
