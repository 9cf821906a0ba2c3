// The graphics driver file that the program reads at its start, which every playback's folder
// holds.
#pragma once

#include <string_view>

namespace pelzak::hall {

std::string_view graphics_driver_file();

}  // namespace pelzak::hall
