// Which parts of the screen changed after a given moment. The surface is cut into tiles of
// 16 × 16 pixels, and each tile holds the screen's generation at the last change that touched it:
// a host that remembers the generation it last showed finds the rectangles to show again, however
// many changes came in between, without the platform knowing when or how often hosts present.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/pixel_rect.h"

namespace pelzak {

// A few rectangles of the surface, none empty. When more would be needed than it holds, they
// merge into the one rectangle around them all.
class ChangedRects {
  public:
    static constexpr int capacity = 24;

    void add(PixelRect r);
    void clear() {
        count_ = 0;
        merged_ = false;
    }
    bool empty() const { return count_ == 0; }
    std::span<const PixelRect> rects() const {
        return std::span(rects_.data(), static_cast<std::size_t>(count_));
    }
    // The rectangle around them all; empty when there are none.
    PixelRect bounds() const;

  private:
    std::array<PixelRect, capacity> rects_{};
    int count_ = 0;
    bool merged_ = false;  // one rectangle around everything from now on
};

class ScreenChanges {
  public:
    static constexpr int tile_size = 16;
    static constexpr int columns = screen_width / tile_size;
    static constexpr int rows = screen_height / tile_size;

    // Stamps every tile that the area (cut at the surface's edges) touches with generation.
    void mark(PixelRect area, std::uint64_t generation);
    // Adds the tiles stamped later than generation to out, neighbours in a row as one rectangle
    // and the same span on the rows below it as one too.
    void changed_after(std::uint64_t generation, ChangedRects& out) const;

  private:
    std::array<std::uint64_t, columns * rows> stamps_{};
};

}  // namespace pelzak
