/*
 * Makes the drawn pointer arrow into an SDL colour cursor, and swaps, shows and hides it.
 * arrow_image gives the scaled pixels, make builds a cursor from them, and show puts it up, which
 * needs a make that succeeded. The cursor belongs to ArrowCursor and is released when another
 * scale replaces it or by free.
 */
#include "hosts/window/arrow_cursor.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host_kit/frame_compositor.h"
#include "host_kit/palette.h"
#include "host_kit/pointer_arrow.h"

namespace pelzak::sdl {

bool cursor_stands_in(PointerView pointer, bool at_player, bool on_picture) {
    // arrow_box is the drawn arrow, cut at the surface's edges and empty while hidden.
    return at_player && on_picture &&
           arrow_box(pointer) == PixelRect{pointer.x, pointer.y, arrow_size, arrow_size};
}

ArrowImage arrow_image(int scale) {
    // The arrow's tip is its top left corner, so the cut keeps the hot spot where it was.
    int columns = 0;
    int rows = 0;
    for (int y = 0; y < arrow_size; ++y) {
        for (int x = 0; x < arrow_size; ++x) {
            if (arrow_pixels()[static_cast<std::size_t>(y * arrow_size + x)] == ArrowPixel::clear)
                continue;
            // The 1 turns an index into a count: a farthest drawn pixel at x 9 means 10 columns,
            // and a width of 30 at scale 3.
            columns = std::max(columns, x + 1);
            rows = std::max(rows, y + 1);
        }
    }
    auto argb = [](Rgb c) {
        return 0xFF000000U | static_cast<std::uint32_t>(c.r) << 16U |
               static_cast<std::uint32_t>(c.g) << 8U | c.b;
    };
    const std::uint32_t black = argb(palette[0]);
    const std::uint32_t white = argb(palette[15]);
    ArrowImage image{columns * scale, rows * scale, {}};
    image.pixels.reserve(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Dividing by the scale repeats each arrow pixel as a square block: at scale 3, x 0 to
            // 2 read column 0 and x 3 to 5 read column 1.
            const ArrowPixel a =
                arrow_pixels()[static_cast<std::size_t>((y / scale) * arrow_size + x / scale)];
            image.pixels.push_back(a == ArrowPixel::black   ? black
                                   : a == ArrowPixel::white ? white
                                                            : 0);
        }
    }
    return image;
}

bool ArrowCursor::make(int scale) {
    // A failure is remembered too: the same scale is not tried again until another one has been
    // asked for.
    if (scale == scale_) return cursor_ != nullptr;
    ArrowImage image = arrow_image(scale);
    // The surface borrows the pixels and does not copy them, so image has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        image.pixels.data(), image.width, image.height, 32,
        image.width * static_cast<int>(sizeof(std::uint32_t)), SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* made = nullptr;
    if (surface != nullptr) {
        made = SDL_CreateColorCursor(surface, 0, 0);  // the tip is the hot spot
        SDL_FreeSurface(surface);
    }
    // The new arrow takes the old one's place before the old is given back.
    if (made != nullptr && shown_) SDL_SetCursor(made);
    // With nothing to replace it, the old cursor is hidden before it is freed below.
    if (made == nullptr && shown_) {
        SDL_ShowCursor(SDL_DISABLE);
        shown_ = false;
    }
    if (cursor_ != nullptr) SDL_FreeCursor(cursor_);
    cursor_ = made;
    scale_ = scale;
    return made != nullptr;
}

void ArrowCursor::show(bool shown) {
    // Asking for an arrow that could not be made hides the cursor instead, so shown_ is not set
    // without a cursor behind it.
    if (shown && cursor_ == nullptr) shown = false;
    // decided_ lets the first call through even when shown_ already agrees, since SDL has not yet
    // been told; free clears it, so the next show acts again.
    if (shown == shown_ && decided_) return;
    decided_ = true;
    if (shown) SDL_SetCursor(cursor_);
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
    shown_ = shown;
}

void ArrowCursor::free() {
    if (cursor_ == nullptr) return;
    if (shown_) SDL_ShowCursor(SDL_DISABLE);
    shown_ = false;
    decided_ = false;
    SDL_FreeCursor(cursor_);
    cursor_ = nullptr;
    // Forgetting the scale makes the next make build a new cursor, even at the size used before.
    scale_ = 0;
}

}  // namespace pelzak::sdl
