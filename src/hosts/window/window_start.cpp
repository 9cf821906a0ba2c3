/*
 * Fits a wanted window to the desktop by arithmetic alone. window_start first settles the size,
 * then returns a placed window unchanged if one display holds it whole. Otherwise it picks a
 * display, shrinks the window if it is too big for it, and moves a placed one inside.
 */
#include "hosts/window/window_start.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "host_kit/host.h"
#include "hosts/window/screen_layout.h"

namespace pelzak::sdl {

namespace {

// Needs both coordinates set, as do overlap and distance; window_start calls them only for a
// placed window.
bool inside(const WindowStart& w, const Area& a) {
    return *w.x >= a.x && *w.y >= a.y && *w.x + w.width <= a.x + a.w &&
           *w.y + w.height <= a.y + a.h;
}

std::int64_t overlap(const WindowStart& w, const Area& a) {
    const std::int64_t across =
        std::min<std::int64_t>(*w.x + w.width, a.x + a.w) - std::max<std::int64_t>(*w.x, a.x);
    const std::int64_t down =
        std::min<std::int64_t>(*w.y + w.height, a.y + a.h) - std::max<std::int64_t>(*w.y, a.y);
    return across > 0 && down > 0 ? across * down : 0;
}

// How far the window's corner is from the area, squared (0 inside it).
std::int64_t distance(const WindowStart& w, const Area& a) {
    // At most one of the outer terms is positive: for an area from 0 and 1920 wide, a corner at
    // 2000 is 81 away from the last column, 1919.
    const std::int64_t dx = std::max<std::int64_t>({a.x - *w.x, 0, *w.x - (a.x + a.w - 1)});
    const std::int64_t dy = std::max<std::int64_t>({a.y - *w.y, 0, *w.y - (a.y + a.h - 1)});
    return dx * dx + dy * dy;
}

// The display the window belongs on: the one it covers most, or the one nearest its corner.
const Area& nearest(const WindowStart& w, const std::vector<Area>& areas) {
    // The list must not be empty. Starting best_overlap at -1 makes the first area the first
    // candidate; distance decides only between areas the window does not touch, and equal positive
    // overlaps keep the earlier one.
    const Area* best = &areas.front();
    std::int64_t best_overlap = -1;
    std::int64_t best_distance = INT64_MAX;
    for (const Area& a : areas) {
        const std::int64_t o = overlap(w, a);
        const std::int64_t d = distance(w, a);
        if (o > best_overlap || (o == best_overlap && o == 0 && d < best_distance)) {
            best = &a;
            best_overlap = o;
            best_distance = d;
        }
    }
    return *best;
}

}  // namespace

WindowStart first_window_size(const Area& area) {
    const int scale = first_window_scale(area.w, area.h);
    return WindowStart{screen_width * scale, screen_height * scale, std::nullopt, std::nullopt};
}

WindowStart window_start(const WindowStart& wanted, const std::vector<Area>& areas) {
    WindowStart w = wanted;
    if (w.width < screen_width || w.height < screen_height) {
        const WindowStart first =
            areas.empty() ? WindowStart{screen_width, screen_height, std::nullopt, std::nullopt}
                          : first_window_size(areas[0]);
        w.width = first.width;
        w.height = first.height;
    }
    if (areas.empty()) return w;
    // Half a place counts as none, so later code can test x alone.
    if (!w.x || !w.y) {
        w.x.reset();
        w.y.reset();
    }
    const bool placed = w.x.has_value();
    if (placed) {
        for (const Area& a : areas) {
            if (inside(w, a)) return w;
        }
    }
    const Area& a = placed ? nearest(w, areas) : areas.front();
    if (w.width > a.w || w.height > a.h) {
        const WindowStart smaller = first_window_size(a);
        w.width = smaller.width;
        w.height = smaller.height;
    }
    if (placed) {
        // The inner max keeps the upper bound from falling below the lower, which clamp requires;
        // a window still too wide lands on the left edge. With an area from 0, 1920 wide, and a
        // width of 1280, x 1000 becomes 640.
        w.x = std::clamp(*w.x, a.x, std::max(a.x, a.x + a.w - w.width));
        w.y = std::clamp(*w.y, a.y, std::max(a.y, a.y + a.h - w.height));
    }
    return w;
}

}  // namespace pelzak::sdl
