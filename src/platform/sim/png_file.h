// The screen as a PNG picture: 8-bit RGB, not interlaced, in the standard palette.
#pragma once

#include <string>

#include "platform/host.h"

namespace pelzak::sim {

// False when the file cannot be written.
bool write_screen_png(const std::string& path, const Screen& screen);

}  // namespace pelzak::sim
