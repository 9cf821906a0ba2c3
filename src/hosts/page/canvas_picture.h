// The picture the page's canvas shows: the framebuffer's colour numbers as RGBA, with the mouse
// driver's arrow over it, drawn by the platform's compositor. Each update draws only what changed
// since the last one and says where, so the page copies no more than that.
#pragma once

#include <cstdint>
#include <vector>

#include "host_kit/frame_compositor.h"
#include "host_kit/host.h"

namespace pelzak::web {

using PointerView = pelzak::PointerView;

class CanvasPicture {
  public:
    CanvasPicture();

    // Brings the picture up to date with the screen and the pointer; returns the areas that
    // changed (none when nothing did).
    ChangedRects update(const Screen& screen, PointerView pointer);

    // Row by row, four bytes a pixel.
    const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(rgba_.data()); }

  private:
    std::vector<std::uint32_t> rgba_;
    FrameCompositor compositor_;
};

}  // namespace pelzak::web
