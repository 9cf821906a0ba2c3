#include "platform/sdl/screen_layout.h"

#include <algorithm>

#include "platform/host.h"

namespace pelzak::sdl {

ScreenLayout fit_screen(int drawable_w, int drawable_h) {
    ScreenLayout layout;
    layout.scale = std::max(1, std::min(drawable_w / screen_width, drawable_h / screen_height));
    layout.frame.w = screen_width * layout.scale;
    layout.frame.h = screen_height * layout.scale;
    layout.frame.x = std::max(0, (drawable_w - layout.frame.w) / 2);
    layout.frame.y = std::max(0, (drawable_h - layout.frame.h) / 2);
    return layout;
}

void ScreenLayout::surface_point(int x, int y, int& surface_x, int& surface_y) const {
    // Floor division, so that points left of or above the frame clamp to 0.
    auto to_surface = [this](int v, int origin, int limit) {
        const int offset = v - origin;
        const int pixel = offset >= 0 ? offset / scale : -1;
        return std::clamp(pixel, 0, limit - 1);
    };
    surface_x = to_surface(x, frame.x, screen_width);
    surface_y = to_surface(y, frame.y, screen_height);
}

int first_window_scale(int usable_w, int usable_h) {
    // Room is left for the window's frame and title bar.
    const int w = usable_w - 32;
    const int h = usable_h - 64;
    return std::max(1, std::min(w / screen_width, h / screen_height));
}

}  // namespace pelzak::sdl
