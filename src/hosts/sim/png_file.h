// The screen as a PNG picture: 8-bit RGB, not interlaced, in the standard palette; and a PNG
// picture read back as its pixels, for comparing what runs showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host_kit/host.h"

namespace pelzak::sim {

// False when the file cannot be written.
bool write_screen_png(const std::string& path, const Screen& screen);

// The whole picture as 8-bit RGB rows, three bytes a pixel, whatever the file's colour type and
// depth; false when the file cannot be read as a PNG picture.
bool read_png_rgb(const std::string& path, std::vector<std::uint8_t>& rgb);

}  // namespace pelzak::sim
