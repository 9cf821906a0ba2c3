// The picture that a host shows: the screen's colour numbers in the palette's colours, scaled by
// a whole factor, with the mouse driver's arrow over it. Every host draws through this one piece:
// it knows what the last picture it drew showed, so a frame draws only what changed since then
// (the tiles the drawing touched, and the arrow's old and new places).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "host_kit/host.h"
#include "host_kit/pixel_rect.h"
#include "host_kit/pointer_view.h"
#include "host_kit/screen_changes.h"

namespace pelzak {

// The arrow's box on the surface, cut at the surface's edges; empty while it is hidden.
PixelRect arrow_box(PointerView pointer);

// How a host's 32-bit pixel holds a colour: each channel's 8 bits at a shift, and bits that are
// always set (an opaque alpha).
struct PixelFormat {
    int red_shift = 16;
    int green_shift = 8;
    int blue_shift = 0;
    std::uint32_t fixed = 0xFF000000;
};

// The channels in memory order red, green, blue, then an opaque alpha byte, whatever the
// machine's byte order: the browser's canvas and a PNG writer's rows with a filler byte.
PixelFormat rgba_in_memory();

// Where the drawing goes: the pixel for the surface's (0, 0), the distance from one row to the
// next in pixels, and the whole factor by which every surface pixel becomes a square.
struct FrameTarget {
    std::uint32_t* origin = nullptr;
    std::ptrdiff_t pitch = 0;
    int scale = 1;
};

class FrameCompositor {
  public:
    explicit FrameCompositor(PixelFormat format);

    // What must be drawn to show screen with pointer over the last frame drawn: everything for
    // the first frame and after forget(), otherwise the tiles changed since that frame and the
    // arrow's boxes where it was and where it is now. Empty when nothing changed.
    ChangedRects changes(const Screen& screen, PointerView pointer) const;
    // Draws those areas into target and takes this as the frame shown.
    void draw(const Screen& screen, PointerView pointer, const ChangedRects& areas,
              FrameTarget target);
    // The target lost what it showed: the next frame is drawn whole.
    void forget() { drawn_ = false; }

    // Draws one area of the picture, as it is now, into target.
    void draw_area(const Screen& screen, PointerView pointer, PixelRect area,
                   FrameTarget target) const;

    std::uint32_t colour(int index) const { return colours_[static_cast<std::size_t>(index)]; }

  private:
    std::array<std::uint32_t, 16> colours_{};
    std::uint32_t arrow_black_ = 0;
    std::uint32_t arrow_white_ = 0;
    bool drawn_ = false;
    std::uint64_t drawn_generation_ = 0;
    PointerView drawn_pointer_;
};

}  // namespace pelzak
