/*
 * Resizes the picture to a frame that need not be a whole multiple of it, blending only where two
 * picture pixels meet. set_size works out which one or two picture pixels each frame column and
 * row reads, and the reverse ranges from picture to frame. filter finds through those ranges what
 * a changed area touches and recomputes just that, so set_size has to come first.
 */
#include "hosts/window/sharp_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelzak::sdl {

namespace {

// p and q mixed, weight of 256 for q: two channels at a time, 16 bits each.
std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t weight) {
    // The two weights add up to 256, so a channel reaches at most 255 * 256 = 65280 and cannot
    // carry into its neighbour.
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t even = ((p & 0x00FF00FF) * keep + (q & 0x00FF00FF) * weight) >> 8;
    const std::uint32_t odd =
        (((p >> 8) & 0x00FF00FF) * keep + ((q >> 8) & 0x00FF00FF) * weight) >> 8;
    return (even & 0x00FF00FF) | ((odd & 0x00FF00FF) << 8);
}

}  // namespace

void SharpFilter::make_taps(int count, int picture, int scale, std::vector<Tap>& taps,
                            std::vector<int>& from, std::vector<int>& to) {
    taps.assign(static_cast<std::size_t>(std::max(count, 0)), Tap{});
    // A picture pixel that no tap reads keeps from = count and to = 0, an empty range.
    from.assign(static_cast<std::size_t>(picture), count);
    to.assign(static_cast<std::size_t>(picture), 0);
    const int drawn = picture * scale;  // the picture's pixels at the whole scale
    for (int i = 0; i < count; ++i) {
        // The frame pixel's centre on the picture drawn at scale, and the two drawn pixels
        // around it.
        const double at = (i + 0.5) * drawn / count - 0.5;
        const double left = std::floor(at);
        int a = static_cast<int>(left);
        double t = at - left;
        if (a < 0) {
            a = 0;
            t = 0;
        }
        int b = a + 1;
        if (b >= drawn) {
            b = a;
            t = 0;
        }
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = a / scale;
        tap.second = b / scale;
        // With 640 pixels at scale 2 and 1600 columns, column 1 falls at 0.7, between two copies
        // of pixel 0, and needs no mixing; column 2 falls at 1.5, between pixels 0 and 1, and gets
        // weight 128.
        tap.weight = tap.first == tap.second ? 0 : static_cast<std::uint32_t>(std::lround(t * 256));
        if (tap.weight == 0) tap.second = tap.first;
        // A t just below 1 rounds to 256, which is the second pixel alone: stored as such, it
        // costs filter no mix.
        if (tap.weight == 256) {
            tap.first = tap.second;
            tap.weight = 0;
        }
        for (const int p : {tap.first, tap.second}) {
            auto& f = from[static_cast<std::size_t>(p)];
            auto& e = to[static_cast<std::size_t>(p)];
            f = std::min(f, i);
            e = std::max(e, i + 1);
        }
    }
}

void SharpFilter::set_size(int frame_w, int frame_h, int scale) {
    make_taps(frame_w, screen_width, scale, columns_, column_from_, column_to_);
    make_taps(frame_h, screen_height, scale, rows_, row_from_, row_to_);
}

PixelRect SharpFilter::filter(const std::uint32_t* picture, std::ptrdiff_t picture_pitch,
                              PixelRect area, std::uint32_t* frame,
                              std::ptrdiff_t frame_pitch) const {
    area = on_screen(area);
    if (area.empty() || columns_.empty() || rows_.empty()) return {};
    const auto column = [](const std::vector<int>& v, int i) {
        return v[static_cast<std::size_t>(i)];
    };
    // These bounds include frame pixels that blend the area's edge with its neighbours, so picture
    // is also read just outside area and must be up to date there.
    const int x0 = column(column_from_, area.x);
    const int x1 = column(column_to_, area.x + area.w - 1);
    const int y0 = column(row_from_, area.y);
    const int y1 = column(row_to_, area.y + area.h - 1);
    if (x0 >= x1 || y0 >= y1) return {};
    const auto width = static_cast<std::size_t>(x1 - x0);
    for (int y = y0; y < y1; ++y) {
        const Tap& row = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* out = frame + y * frame_pitch;
        // Rows of the frame with the same tap are the same: most of them, at a factor above 1.
        if (y > y0 && rows_[static_cast<std::size_t>(y - 1)] == row) {
            // The row above was written earlier in this call, over the same columns, because y >
            // y0.
            std::memcpy(out + x0, out - frame_pitch + x0, width * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* top = picture + row.first * picture_pitch;
        const std::uint32_t* bottom = picture + row.second * picture_pitch;
        for (int x = x0; x < x1; ++x) {
            const Tap& c = columns_[static_cast<std::size_t>(x)];
            std::uint32_t p = top[c.first];
            if (c.weight != 0) p = mix(p, top[c.second], c.weight);
            if (row.weight != 0) {
                std::uint32_t q = bottom[c.first];
                if (c.weight != 0) q = mix(q, bottom[c.second], c.weight);
                p = mix(p, q, row.weight);
            }
            out[x] = p;
        }
    }
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace pelzak::sdl
