// The 640 × 480 surface and rectangles of its pixels.
#pragma once

#include <algorithm>

namespace pelzak {

inline constexpr int screen_width = 640;
inline constexpr int screen_height = 480;

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both.
inline PixelRect unite(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

// The part of r on the surface; empty when none is.
inline PixelRect on_screen(PixelRect r) {
    const int x0 = std::clamp(r.x, 0, screen_width);
    const int y0 = std::clamp(r.y, 0, screen_height);
    const int x1 = std::clamp(r.x + r.w, 0, screen_width);
    const int y1 = std::clamp(r.y + r.h, 0, screen_height);
    if (r.empty() || x1 <= x0 || y1 <= y0) return PixelRect{};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pelzak
