/*
 * Asks the compositor which areas differ since the last update, redraws just those in the RGBA
 * buffer, and returns them for copying.
 */
#include "hosts/page/canvas_picture.h"

namespace pelzak::web {

CanvasPicture::CanvasPicture()
    : rgba_(std::size_t{screen_width} * screen_height), compositor_(rgba_in_memory()) {}

ChangedRects CanvasPicture::update(const Screen& screen, PointerView pointer) {
    const ChangedRects changed = compositor_.changes(screen, pointer);
    if (!changed.empty())
        compositor_.draw(screen, pointer, changed, FrameTarget{rgba_.data(), screen_width, 1});
    return changed;
}

}  // namespace pelzak::web
