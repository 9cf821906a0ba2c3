// Which parts of the screen changed after a given moment. The surface is cut into tiles of
// 16 × 16 pixels, and each tile holds the screen's generation when a change that touched it was
// last settled: a host that remembers the generation it last showed finds the rectangles to show
// again, however many changes came in between, without the platform knowing when or how often
// hosts present.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host_kit/pixel_rect.h"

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

    // Notes that the area (cut at the surface's edges) changed. Drawing calls come by the
    // thousand between two looks at the screen, so a mark only sets the tiles' bits in the rows
    // it touches; settle() stamps them.
    void mark(PixelRect area) {
        area = on_screen(area);
        if (area.empty()) return;
        mark_on_screen(area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
    }
    // The same for the pixels from (x0, y0) to (x1, y1), both included, all on the surface:
    // what the drawing marks as it writes, its pixels already cut at the edges.
    void mark_on_screen(int x0, int y0, int x1, int y1) {
        const auto tile = [](int v) { return static_cast<unsigned>(v) / tile_size; };
        const unsigned c0 = tile(x0), c1 = tile(x1), r0 = tile(y0), r1 = tile(y1);
        const std::uint64_t bits = (~std::uint64_t{0} >> (63 - c1)) & (~std::uint64_t{0} << c0);
        for (unsigned r = r0; r <= r1; ++r)
            marked_[r] |= bits;
        marked_rows_ |= (~std::uint32_t{0} >> (31 - r1)) & (~std::uint32_t{0} << r0);
    }
    // Stamps every tile marked since the last settle with generation: the platform settles
    // wherever a host may look, with the screen's generation then.
    void settle(std::uint64_t generation);
    // Adds the tiles stamped later than generation, and those marked and not yet settled, to
    // out: neighbours in a row as one rectangle and the same span on the rows below it as one too.
    void changed_after(std::uint64_t generation, ChangedRects& out) const;

  private:
    static_assert(columns <= 64 && rows <= 32, "a row of tiles in one word, the rows in another");

    bool changed(int r, int c, std::uint64_t generation) const {
        return stamps_[static_cast<std::size_t>(r * columns + c)] > generation ||
               (marked_[static_cast<std::size_t>(r)] >> c & 1) != 0;
    }

    std::array<std::uint64_t, columns * rows> stamps_{};
    std::array<std::uint64_t, rows> marked_{};  // bit c of row r: tile (c, r) marked, not stamped
    std::uint32_t marked_rows_ = 0;             // bit r: row r has a marked tile
};

}  // namespace pelzak
