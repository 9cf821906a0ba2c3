// The screen as a PNG picture, as every native host writes it: 8-bit RGB, not interlaced, in the
// standard palette, without the pointer. The same screen gives the same bytes on the same
// libraries, so a window's screenshot equals the simulator's picture of the same screen.
#pragma once

#include <string>

#include "host_kit/host.h"

namespace pelzak {

// The PNG file's bytes; empty where libpng failed.
std::string screen_png(const Screen& screen);

}  // namespace pelzak
