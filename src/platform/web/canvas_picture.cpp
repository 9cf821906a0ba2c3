/*
 * Keeps an RGBA copy of the screen with the arrow painted into it and reports the rectangle each
 * update touched. A new screen generation converts the whole surface; a pointer change alone
 * restores the pixels under the old arrow; otherwise the picture stays as it is. The arrow
 * overwrites converted pixels, so it is drawn after them, and its last position is kept to find
 * what to restore.
 */
#include "platform/web/canvas_picture.h"

#include <algorithm>
#include <string_view>

#include "platform/palette.h"
#include "platform/pointer_arrow.h"

namespace pelzak::web {

namespace {

// An empty box must not count: its corner at 0, 0 would stretch the union to the top left of the
// surface.
PixelRect unite(PixelRect a, PixelRect b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w);
    const int y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void put_colour(std::uint8_t* pixel, Rgb c) {
    pixel[0] = c.r;
    pixel[1] = c.g;
    pixel[2] = c.b;
    pixel[3] = 0xFF;
}

}  // namespace

PixelRect arrow_box(PointerView pointer) {
    if (!pointer.visible) return PixelRect{};
    // Both corners are clamped, so a pointer at x = 637 gets a box at most 3 wide, and one wholly
    // outside gets an empty box.
    const int x0 = std::clamp(pointer.x, 0, screen_width);
    const int y0 = std::clamp(pointer.y, 0, screen_height);
    const int x1 = std::clamp(pointer.x + arrow_size, 0, screen_width);
    const int y1 = std::clamp(pointer.y + arrow_size, 0, screen_height);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

CanvasPicture::CanvasPicture() : rgba_(std::size_t{screen_width} * screen_height * 4, 0) {
    for (std::size_t i = 3; i < rgba_.size(); i += 4)
        rgba_[i] = 0xFF;  // opaque black until the first frame
}

void CanvasPicture::convert(const Screen& screen, PixelRect area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const std::uint8_t* from = &screen.pixels[std::size_t(y) * screen_width + area.x];
        std::uint8_t* to = &rgba_[(std::size_t(y) * screen_width + area.x) * 4];
        for (int x = 0; x < area.w; ++x, to += 4)
            put_colour(to, palette[from[x] & 0x0F]);
    }
}

void CanvasPicture::draw_arrow(PointerView pointer) {
    const PixelRect box = arrow_box(pointer);
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            // Counted from the pointer, not from the cut box: with the pointer at x = -2 the box
            // starts at 0 and the first column read is 2.
            const ArrowPixel p = arrow_pixels()[(y - pointer.y) * arrow_size + (x - pointer.x)];
            if (p == ArrowPixel::clear) continue;
            put_colour(&rgba_[(std::size_t(y) * screen_width + x) * 4],
                       p == ArrowPixel::black ? palette[0] : palette[15]);
        }
    }
}

PixelRect CanvasPicture::update(const Screen& screen, PointerView pointer) {
    PixelRect changed;
    // converted_ forces the first conversion even when the screen's generation is still 0, the
    // value generation_ starts with.
    if (!converted_ || screen.generation != generation_) {
        changed = PixelRect{0, 0, screen_width, screen_height};
        convert(screen, changed);
        converted_ = true;
        generation_ = screen.generation;
    } else if (pointer != pointer_) {
        changed = arrow_box(pointer_);  // what the old arrow covered shows the screen again
        if (!changed.empty()) convert(screen, changed);
        // One rectangle covers both places: a move of 10 pixels to the right gives a box 10 wider
        // than the arrow.
        changed = unite(changed, arrow_box(pointer));
    } else {
        return PixelRect{};
    }
    draw_arrow(pointer);
    pointer_ = pointer;
    return changed;
}

}  // namespace pelzak::web
