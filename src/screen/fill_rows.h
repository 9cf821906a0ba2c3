// Filling and erasing a box the way every screen does: one horizontal line per pixel row.
#pragma once

#include "pc/graphics.h"
#include "screen/colours.h"

namespace pelzak {

// Rows top to bottom, each from left to right, both ends included, in the current colour.
inline void fill_rows(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        line(left, y, right, y);
}

// The same in black; leaves the colour at black.
inline void erase_area(int left, int top, int right, int bottom) {
    setcolor(colour::black);
    fill_rows(left, top, right, bottom);
}

}  // namespace pelzak
