// Erasing a screen area the way every screen does: one black horizontal line per pixel row.
#pragma once

#include "platform/graphics.h"

namespace pelzak {

// Rows top to bottom, each from left to right, both ends included; leaves the colour at 0.
inline void erase_area(int left, int top, int right, int bottom) {
    setcolor(0);
    for (int y = top; y <= bottom; ++y)
        line(left, y, right, y);
}

}  // namespace pelzak
