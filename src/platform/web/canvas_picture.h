// The picture the page's canvas shows: the framebuffer's colour numbers as RGBA, with the mouse
// driver's arrow over it. Keeps track of the rectangle that changed since the last frame, so the
// page copies no more than that.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/pointer_arrow.h"

namespace pelzak::web {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

struct PointerView {
    bool visible = false;
    int x = 0;
    int y = 0;
    bool operator==(const PointerView&) const = default;
};

class CanvasPicture {
  public:
    CanvasPicture();

    // Brings the picture up to date with the screen and the pointer; returns the rectangle that
    // changed (empty when nothing did).
    PixelRect update(const Screen& screen, PointerView pointer);

    // Row by row, four bytes a pixel.
    const std::uint8_t* rgba() const { return rgba_.data(); }

  private:
    void convert(const Screen& screen, PixelRect area);
    void draw_arrow(PointerView pointer);

    std::vector<std::uint8_t> rgba_;
    bool converted_ = false;
    std::uint64_t generation_ = 0;
    PointerView pointer_;
};

// The arrow's box on the surface, cut at the surface's edges.
PixelRect arrow_box(PointerView pointer);

}  // namespace pelzak::web
