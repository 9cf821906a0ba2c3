/*
 * Picks the scale from the tighter of the two sides, then centres the rounded size in the room.
 */
#include "host_kit/picture_fit.h"

#include <algorithm>
#include <cmath>

#include "host_kit/pixel_rect.h"

namespace pelzak {

PictureFit fit_picture(double room_w, double room_h, FitRule rule) {
    PictureFit fit;
    fit.exact = std::min(room_w / screen_width, room_h / screen_height);
    const double bounded = std::max(fit.exact, rule.smallest);
    const double whole = std::floor(bounded);
    // With a margin of 0.08, a room of 1300 × 975 (exact 2.03) takes 2, while 1000 × 750 (1.56)
    // keeps its exact factor.
    fit.whole = whole >= 1 && whole >= bounded * (1 - rule.whole_margin);
    fit.factor = fit.whole ? whole : bounded;
    fit.w = static_cast<int>(std::round(screen_width * fit.factor));
    fit.h = static_cast<int>(std::round(screen_height * fit.factor));
    fit.x = static_cast<int>(std::floor((room_w - fit.w) / 2));
    fit.y = static_cast<int>(std::floor((room_h - fit.h) / 2));
    return fit;
}

}  // namespace pelzak
