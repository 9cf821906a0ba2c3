#include "hosts/window/arrow_cursor.h"

#include <SDL.h>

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

bool ArrowCursor::make(int scale) {
    if (scale == scale_) return cursor_ != nullptr;
    const int side = arrow_size * scale;
    SDL_Surface* image =
        SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* made = nullptr;
    if (image != nullptr) {
        auto pixel = [](Rgb c) {
            return 0xFF000000U | static_cast<std::uint32_t>(c.r) << 16U |
                   static_cast<std::uint32_t>(c.g) << 8U | c.b;
        };
        const std::uint32_t black = pixel(palette[0]);
        const std::uint32_t white = pixel(palette[15]);
        for (int y = 0; y < side; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * image->pitch);
            for (int x = 0; x < side; ++x) {
                const ArrowPixel a =
                    arrow_pixels()[static_cast<std::size_t>((y / scale) * arrow_size + x / scale)];
                row[x] = a == ArrowPixel::black ? black : a == ArrowPixel::white ? white : 0;
            }
        }
        made = SDL_CreateColorCursor(image, 0, 0);  // the tip is the hot spot
        SDL_FreeSurface(image);
    }
    // The new arrow takes the old one's place before the old is given back.
    if (made != nullptr && shown_) SDL_SetCursor(made);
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
    if (shown && cursor_ == nullptr) shown = false;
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
    scale_ = 0;
}

}  // namespace pelzak::sdl
