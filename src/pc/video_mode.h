// The BIOS video-mode query.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr std::uint8_t video_mode_text = 0x03;    // 80 × 25 colour text
inline constexpr std::uint8_t video_mode_vga_hi = 0x12;  // 640 × 480, 16 colours

std::uint8_t bios_video_mode();

// The platform's side, never called by the program: graphics sets the mode as it enters and
// leaves graphics mode.
void set_bios_video_mode(std::uint8_t mode);

}  // namespace pelzak
