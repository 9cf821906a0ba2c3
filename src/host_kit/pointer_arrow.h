// The mouse driver's pointer, as every host draws it over the screen: the classic arrow, 16 × 16
// surface pixels, its tip the hot spot.
#pragma once

#include <array>
#include <cstdint>

namespace pelzak {

inline constexpr int arrow_size = 16;

enum class ArrowPixel : std::uint8_t { clear, black, white };

// Row by row, as the driver drew it over the screen.
const std::array<ArrowPixel, arrow_size * arrow_size>& arrow_pixels();

}  // namespace pelzak
