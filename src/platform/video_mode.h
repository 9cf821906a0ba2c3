// The BIOS video-mode query.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr std::uint8_t video_mode_text = 0x03;    // 80 × 25 colour text
inline constexpr std::uint8_t video_mode_vga_hi = 0x12;  // 640 × 480, 16 colours

std::uint8_t bios_video_mode();

}  // namespace pelzak
