/*
 * Answers the video-mode query with the mode held in machine().
 */
#include "platform/video_mode.h"

#include "platform/machine.h"

namespace pelzak {

std::uint8_t bios_video_mode() {
    return machine().video_mode;
}

}  // namespace pelzak
