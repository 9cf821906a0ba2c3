/*
 * Holds the current mode in one variable that starts as text and returns to it on reset.
 */
#include "pc/video_mode.h"

#include "pc/own/module_side.h"

namespace pelzak {

namespace {
std::uint8_t video_mode = video_mode_text;
}

std::uint8_t bios_video_mode() {
    return video_mode;
}

void set_bios_video_mode(std::uint8_t mode) {
    video_mode = mode;
}

void reset_video_mode() {
    video_mode = video_mode_text;
}

}  // namespace pelzak
