// The screenshot key's file: the picture as a 640 × 480 PNG in the game's own 16 colours,
// byte for byte what the simulator writes for the same screen, saved whole in the player's
// pictures folder under a name from the date and time.
#pragma once

#include <ctime>
#include <string>

#include "host_kit/host.h"
#include "os/xdg_folders.h"

namespace pelzak::sdl {

// $XDG_PICTURES_DIR/Pelzak, as xdg-user-dirs writes it in $XDG_CONFIG_HOME/user-dirs.dirs
// (~/.config where unset); ~/Pictures/Pelzak where the file names no absolute folder.
std::string screenshot_folder(GetEnv get_env);

// "pelzak-2027-01-01-205700.png" for that local time.
std::string screenshot_name(const std::tm& local);

struct SavedScreenshot {
    std::string path;   // where the picture went
    std::string error;  // empty on success, else what went wrong, naming the path
};

// Writes the picture into folder (made where missing) under the time's name; a name already
// taken within the same second gets "-2", "-3" ... before its ".png". Never replaces a picture.
SavedScreenshot save_screenshot(const Screen& screen, const std::string& folder,
                                const std::tm& local);

}  // namespace pelzak::sdl
