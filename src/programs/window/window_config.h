// The window's own settings, kept between runs in a small text file of lines "key=value"
// ($XDG_CONFIG_HOME/pelzak/window.conf); the game's settings file is not touched by them.
#pragma once

#include <optional>
#include <string>

#include "hosts/window/screen_layout.h"

namespace pelzak::sdl {

struct WindowConfig {
    int width = 0;  // 0: the largest whole factor of 640 × 480 that fits the desktop
    int height = 0;
    std::optional<int> x;  // where the desktop lets a window be placed; unset: centred
    std::optional<int> y;
    bool fullscreen = false;
    ScaleMode scale_mode = ScaleMode::whole;
    int volume = 40;  // percent: a full-scale square wave is loud in headphones
    bool sound = true;
    bool pause_when_away = true;
    std::string hall;  // the hall of fame's address (http:// or https://); empty: none
};

// The settings in text; lines it does not know, or values out of range, leave the defaults.
WindowConfig parse_window_config(const std::string& text);
std::string format_window_config(const WindowConfig& config);

// Reads the file; a missing, unreadable or damaged one gives the defaults, and so does anything
// that is not a small regular file (a folder, a pipe, a device). Sweeps the temporary files of
// writes that were cut short.
WindowConfig read_window_config(const std::string& path);
// Writes the file whole (a temporary file renamed over it), making its folder; a symbolic link
// stays and its target is written. Empty on success, else what went wrong.
std::string write_window_config(const std::string& path, const WindowConfig& config);

}  // namespace pelzak::sdl
