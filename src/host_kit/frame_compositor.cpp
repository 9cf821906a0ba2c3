/*
 * Keeps a host's picture current by redrawing only what differs from the last frame. The host
 * passes the areas from changes() to draw(), which paints them and records the generation and
 * pointer that the next changes() compares with. draw_area builds each row at surface size, lays
 * the arrow over it and writes it out scaled; it records nothing itself.
 */
#include "host_kit/frame_compositor.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "host_kit/palette.h"
#include "host_kit/pointer_arrow.h"

namespace pelzak {

namespace {

std::uint32_t pixel(const PixelFormat& f, Rgb c) {
    return f.fixed | std::uint32_t{c.r} << f.red_shift | std::uint32_t{c.g} << f.green_shift |
           std::uint32_t{c.b} << f.blue_shift;
}

}  // namespace

PixelRect arrow_box(PointerView pointer) {
    if (!pointer.visible) return PixelRect{};
    return on_screen(PixelRect{pointer.x, pointer.y, arrow_size, arrow_size});
}

PixelFormat rgba_in_memory() {
    if constexpr (std::endian::native == std::endian::little) {
        // A little-endian machine stores the lowest byte first, so red takes shift 0 and alpha the
        // top byte.
        return PixelFormat{0, 8, 16, 0xFF000000};
    } else {
        return PixelFormat{24, 16, 8, 0x000000FF};
    }
}

FrameCompositor::FrameCompositor(PixelFormat format) {
    for (std::size_t i = 0; i < colours_.size(); ++i)
        colours_[i] = pixel(format, palette[i]);
    arrow_black_ = pixel(format, palette[0]);
    arrow_white_ = pixel(format, palette[15]);
}

ChangedRects FrameCompositor::changes(const Screen& screen, PointerView pointer) const {
    ChangedRects areas;
    // The generation only grows on one screen, so a lower one (3 after 120) cannot be compared
    // with the last frame and everything is drawn.
    if (!drawn_ || screen.generation < drawn_generation_) {
        areas.add(PixelRect{0, 0, screen_width, screen_height});
        return areas;
    }
    if (screen.generation != drawn_generation_)
        screen.changes.changed_after(drawn_generation_, areas);
    if (pointer != drawn_pointer_) {
        // The old box brings back the screen under the arrow, the new one shows it; a hidden
        // arrow's box is empty.
        areas.add(arrow_box(drawn_pointer_));
        areas.add(arrow_box(pointer));
    }
    return areas;
}

void FrameCompositor::draw(const Screen& screen, PointerView pointer, const ChangedRects& areas,
                           FrameTarget target) {
    for (const PixelRect& area : areas.rects())
        draw_area(screen, pointer, area, target);
    // The whole frame counts as shown from here on, so an area missing from areas stays stale
    // until it changes again.
    drawn_ = true;
    drawn_generation_ = screen.generation;
    drawn_pointer_ = pointer;
}

void FrameCompositor::draw_area(const Screen& screen, PointerView pointer, PixelRect area,
                                FrameTarget target) const {
    // The cut keeps the indexes into pixels and row below within bounds.
    area = on_screen(area);
    if (area.empty()) return;
    const int s = target.scale;
    const PixelRect arrow = arrow_box(pointer);
    // Indexed by surface x, not from the area's left edge; only the area's span is filled.
    std::array<std::uint32_t, screen_width> row{};
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint8_t* from = &screen.pixels[static_cast<std::size_t>(y) * screen_width];
        for (int x = area.x; x < area.x + area.w; ++x)
            row[static_cast<std::size_t>(x)] = colours_[from[x] & 0x0F];
        // The arrow's part of this row, over the screen.
        if (y >= arrow.y && y < arrow.y + arrow.h) {
            const int x0 = std::max(area.x, arrow.x);
            const int x1 = std::min(area.x + area.w, arrow.x + arrow.w);
            // Counted from pointer.y, not from the cut box: with pointer.y at -3, screen row 0
            // takes the arrow's row 3.
            const ArrowPixel* shape =
                &arrow_pixels()[static_cast<std::size_t>((y - pointer.y) * arrow_size)];
            for (int x = x0; x < x1; ++x) {
                const ArrowPixel p = shape[x - pointer.x];
                if (p != ArrowPixel::clear)
                    row[static_cast<std::size_t>(x)] =
                        p == ArrowPixel::black ? arrow_black_ : arrow_white_;
            }
        }
        // At scale 2, surface pixel (10, 5) starts 10 target rows down and 20 pixels in.
        std::uint32_t* out = target.origin + static_cast<std::ptrdiff_t>(y) * s * target.pitch +
                             static_cast<std::ptrdiff_t>(area.x) * s;
        if (s == 1) {
            std::memcpy(out, &row[static_cast<std::size_t>(area.x)],
                        static_cast<std::size_t>(area.w) * sizeof(std::uint32_t));
            continue;
        }
        // Widens the row into the first target row of its squares, which then serves as the source
        // for the copies.
        std::uint32_t* to = out;
        for (int x = area.x; x < area.x + area.w; ++x) {
            const std::uint32_t p = row[static_cast<std::size_t>(x)];
            for (int i = 0; i < s; ++i)
                *to++ = p;
        }
        // The same row again for the rest of the square.
        for (int i = 1; i < s; ++i)
            std::memcpy(out + i * target.pitch, out,
                        static_cast<std::size_t>(area.w) * s * sizeof(std::uint32_t));
    }
}

}  // namespace pelzak
