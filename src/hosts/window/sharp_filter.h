// The 640 × 480 picture scaled to a frame of any size by the page's rule, sharp bilinear: as if
// drawn at the whole factor above the frame's and filtered down linearly, so that a pixel of the
// frame blends two of the picture's only where they meet. Every pixel of the frame is worked out
// from the picture alone, so that a changed area of the picture is filtered again by itself,
// and the frame is the same as when filtered whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host_kit/pixel_rect.h"

namespace pelzak::sdl {

class SharpFilter {
  public:
    // For a frame of frame_w × frame_h pixels, the picture taken as drawn at a whole scale
    // (the factor above the frame's).
    void set_size(int frame_w, int frame_h, int scale);

    // Writes the frame's pixels that the picture's area reaches, from the picture's 32-bit
    // pixels (any order of four 8-bit channels, the frame's the same), and returns them as a
    // rectangle of the frame. Pitches count pixels.
    PixelRect filter(const std::uint32_t* picture, std::ptrdiff_t picture_pitch, PixelRect area,
                     std::uint32_t* frame, std::ptrdiff_t frame_pitch) const;

  private:
    // A frame column's or row's two picture columns or rows and the second one's weight, of
    // 256 (0: the first alone).
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t weight = 0;
        bool operator==(const Tap&) const = default;
    };
    // One tap for each of count frame pixels over picture pixels at scale, and for each
    // picture pixel the first frame pixel that it reaches and the one past its last.
    static void make_taps(int count, int picture, int scale, std::vector<Tap>& taps,
                          std::vector<int>& from, std::vector<int>& to);

    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<int> column_from_, column_to_, row_from_, row_to_;
};

}  // namespace pelzak::sdl
