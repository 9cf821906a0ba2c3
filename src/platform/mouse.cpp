// The mouse driver as the program sees it through interrupt 33h, emulated over the host's
// pointer: a visibility counter, a position in pixels and a button mask.
#include "platform/mouse.h"

#include <algorithm>

#include "platform/machine.h"
#include "platform/trace.h"
#include "platform/video_mode.h"

namespace pelzak {

namespace {

MouseState& driver() {
    return machine().mouse;
}

// Function 3 is a poll: the pointer is read fresh at every call, except that the y coordinate
// is the one that goes with the x read before it. The program reads x, then y: input that comes
// between the two waits for the next poll, so a fast move never pairs an old x with a new y.
void query_driver(int which) {
    poll_host(which, which != poll_mouse_y);
}

bool in_text_mode() {
    return bios_video_mode() == video_mode_text;
}

void clamp_position() {
    MouseState& d = driver();
    d.x = std::clamp(d.x, d.min_x, d.max_x);
    d.y = std::clamp(d.y, d.min_y, d.max_y);
    update_pointer();
}

}  // namespace

void mouse_start_up() {
    mouse_reset();
    add_exit_action(mouse_soft_reset);
}

void mouse_reset() {
    trace_call("mouse_reset");
    MouseState& d = driver();
    d.installed = host().has_mouse();
    d.counter = -1;
    // The program never sets a range: the pointer moves over the whole 640 × 480 surface.
    d.min_x = 0;
    d.max_x = screen_width - 1;
    d.min_y = 0;
    d.max_y = screen_height - 1;
    clamp_position();
}

void mouse_show() {
    trace_call("mouse_show");
    MouseState& d = driver();
    if (d.counter < 0) ++d.counter;
    update_pointer();
}

void mouse_hide() {
    trace_call("mouse_hide");
    --driver().counter;
    update_pointer();
}

std::uint16_t mouse_x() {
    query_driver(poll_mouse_x);
    const int x = driver().x;
    return static_cast<std::uint16_t>(in_text_mode() ? x / 8 : x);
}

std::uint16_t mouse_y() {
    query_driver(poll_mouse_y);
    const int y = driver().y;
    return static_cast<std::uint16_t>(in_text_mode() ? y / 8 : y);
}

bool mouse_buttons_are(std::uint8_t mask) {
    query_driver(poll_mouse_buttons(mask));
    machine().input.buttons_read(mask);
    return (driver().buttons & 0xFF) == mask;
}

void mouse_soft_reset() {
    trace_call("mouse_soft_reset");
    driver().counter = -1;
    update_pointer();
}

void mouse_set_position(std::uint16_t x, std::uint16_t y) {
    const int scale = in_text_mode() ? 8 : 1;
    MouseState& d = driver();
    d.x = (x - 1) * scale;
    d.y = (y - 1) * scale;
    clamp_position();
}

void mouse_set_x_range(std::uint16_t min, std::uint16_t max) {
    const int scale = in_text_mode() ? 8 : 1;
    MouseState& d = driver();
    d.min_x = std::min(min, max) * scale;
    d.max_x = std::max(min, max) * scale;
    clamp_position();
}

void mouse_set_y_range(std::uint16_t min, std::uint16_t max) {
    const int scale = in_text_mode() ? 8 : 1;
    MouseState& d = driver();
    d.min_y = std::min(min, max) * scale;
    d.max_y = std::max(min, max) * scale;
    clamp_position();
}

}  // namespace pelzak
