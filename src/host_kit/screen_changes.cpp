#include "host_kit/screen_changes.h"

#include <bit>

namespace pelzak {

void ChangedRects::add(PixelRect r) {
    if (r.empty()) return;
    // One that overlaps a rectangle already there and fills their union as well as the two
    // apart goes into it: the arrow's old and new boxes, a step apart, are sent as one.
    for (int i = 0; i < count_ && !merged_; ++i) {
        const PixelRect a = rects_[static_cast<std::size_t>(i)];
        const PixelRect both = unite(a, r);
        const bool overlap =
            a.x < r.x + r.w && r.x < a.x + a.w && a.y < r.y + r.h && r.y < a.y + a.h;
        if (overlap && both.w * both.h <= a.w * a.h + r.w * r.h) {
            rects_[static_cast<std::size_t>(i)] = rects_[static_cast<std::size_t>(--count_)];
            return add(both);
        }
    }
    if (merged_ || count_ == capacity) {
        const PixelRect all = unite(bounds(), r);
        count_ = 1;
        rects_[0] = all;
        merged_ = true;
        return;
    }
    rects_[static_cast<std::size_t>(count_++)] = r;
}

PixelRect ChangedRects::bounds() const {
    PixelRect all;
    for (const PixelRect& r : rects())
        all = unite(all, r);
    return all;
}

void ScreenChanges::settle(std::uint64_t generation) {
    for (std::uint32_t rows_left = marked_rows_; rows_left != 0; rows_left &= rows_left - 1) {
        const int r = std::countr_zero(rows_left);
        std::uint64_t* row = &stamps_[static_cast<std::size_t>(r * columns)];
        std::uint64_t& bits = marked_[static_cast<std::size_t>(r)];
        for (; bits != 0; bits &= bits - 1)
            row[std::countr_zero(bits)] = generation;
    }
    marked_rows_ = 0;
}

void ScreenChanges::changed_after(std::uint64_t generation, ChangedRects& out) const {
    // The runs of the row above, each still growing downwards while the row below repeats it.
    struct Run {
        int c0, c1, r0;
    };
    std::array<Run, columns> open{};
    std::array<Run, columns> next{};
    int open_count = 0;
    auto close = [&out](const Run& run, int r_end) {
        out.add(PixelRect{run.c0 * tile_size, run.r0 * tile_size, (run.c1 - run.c0) * tile_size,
                          (r_end - run.r0) * tile_size});
    };
    for (int r = 0; r <= rows; ++r) {
        int next_count = 0;
        int o = 0;
        for (int c = 0; r < rows && c < columns;) {
            if (!changed(r, c, generation)) {
                ++c;
                continue;
            }
            const int c0 = c;
            while (c < columns && changed(r, c, generation))
                ++c;
            // Runs above that start further left than this one are finished; one that starts
            // where it starts goes on when it is as wide.
            while (o < open_count && open[o].c0 < c0)
                close(open[o++], r);
            if (o < open_count && open[o].c0 == c0 && open[o].c1 == c) {
                next[next_count++] = open[o++];
                continue;
            }
            if (o < open_count && open[o].c0 == c0) close(open[o++], r);
            next[next_count++] = Run{c0, c, r};
        }
        while (o < open_count)
            close(open[o++], r);
        open = next;
        open_count = next_count;
    }
}

}  // namespace pelzak
