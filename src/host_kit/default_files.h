// The files a new game folder starts with, built into every host's program: the graphics
// driver file and the settings file of a fresh installation (data/pelzak.ini).
#pragma once

#include <string_view>

namespace pelzak {

extern const std::string_view default_driver_file;
extern const std::string_view default_settings_file;

}  // namespace pelzak
