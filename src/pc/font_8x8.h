// The built-in 8 × 8 bit-mapped font: one glyph for each code page 852 byte, eight rows each,
// the most significant bit the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace pelzak {

using Glyph = std::array<std::uint8_t, 8>;

extern const std::array<Glyph, 256> font_8x8;

}  // namespace pelzak
