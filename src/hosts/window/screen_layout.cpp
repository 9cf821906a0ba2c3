#include "hosts/window/screen_layout.h"

#include <algorithm>
#include <cmath>

#include "host_kit/host.h"
#include "host_kit/picture_fit.h"

namespace pelzak::sdl {

std::optional<ScaleMode> scale_mode_named(std::string_view name) {
    if (name == "whole") return ScaleMode::whole;
    if (name == "fill") return ScaleMode::fill;
    return std::nullopt;
}

const char* scale_mode_name(ScaleMode mode) {
    return mode == ScaleMode::fill ? "fill" : "whole";
}

ScreenLayout fit_screen(int drawable_w, int drawable_h, ScaleMode mode) {
    // Filling, never below the picture's own size: the window is no smaller.
    constexpr FitRule fill_rule{1, page_fit_rule.whole_margin};
    const PictureFit fit =
        fit_picture(drawable_w, drawable_h, mode == ScaleMode::fill ? fill_rule : window_fit_rule);
    ScreenLayout layout;
    layout.factor = fit.factor;
    if (!fit.whole) {
        layout.filtered = true;
        layout.scale = static_cast<int>(std::ceil(fit.factor));
        layout.frame = Rect{fit.x, fit.y, fit.w, fit.h};
        return layout;
    }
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
        const int pixel = offset < 0 ? -1
                          : filtered ? static_cast<int>(std::floor(offset / factor))
                                     : offset / scale;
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
