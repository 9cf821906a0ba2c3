// The mouse driver as the program sees it through interrupt 33h, emulated over the host's
// pointer: a visibility counter, a position in pixels and a button mask.
#include "pc/mouse.h"

#include <algorithm>

#include "pc/own/machine_core.h"
#include "pc/own/module_side.h"
#include "pc/own/trace.h"
#include "pc/process.h"
#include "pc/video_mode.h"

namespace pelzak {

namespace {

struct MouseDriver {
    bool installed = false;
    int counter = -1;  // the pointer is drawn while it is 0
    int x = 0;         // the driver's position, in pixels
    int y = 0;
    bool at_player = false;  // x and y are the player's last move, as it came
    std::uint8_t buttons = 0;
    int min_x = 0, max_x = screen_width - 1;
    int min_y = 0, max_y = screen_height - 1;
};

MouseDriver driver;

// Function 3 is a poll: the pointer is read fresh at every call, except that the y coordinate
// is the one that goes with the x read before it. The program reads x, then y: input that comes
// between the two waits for the next poll, so a fast move never pairs an old x with a new y.
void query_driver(int which) {
    poll_host(which, which != poll_mouse_y);
}

// In text mode the driver counts positions in character cells of 8 × 8 pixels.
int pixels_per_unit() {
    return bios_video_mode() == video_mode_text ? 8 : 1;
}

void clamp_position() {
    const int x = std::clamp(driver.x, driver.min_x, driver.max_x);
    const int y = std::clamp(driver.y, driver.min_y, driver.max_y);
    if (x != driver.x || y != driver.y) driver.at_player = false;
    driver.x = x;
    driver.y = y;
    update_pointer();
}

// One axis of the range, its bounds in either order.
void set_range(int& low, int& high, std::uint16_t min, std::uint16_t max) {
    const int scale = pixels_per_unit();
    low = std::min(min, max) * scale;
    high = std::max(min, max) * scale;
    clamp_position();
}

// The pointer's moves and buttons that the host's input brings.
void mouse_input(const InputEvent& event) {
    if (!driver.installed) return;
    if (event.kind == InputEvent::Kind::pointer) {
        driver.x = event.x;
        driver.y = event.y;
        driver.at_player = true;
        clamp_position();
    }
    if (event.kind == InputEvent::Kind::buttons) driver.buttons = event.buttons;
}

}  // namespace

void reset_mouse_driver() {
    driver = MouseDriver{};
    core().receivers.pointer = mouse_input;
}

void update_pointer() {
    Screen& screen = core().screen;
    screen.pointer_visible = driver.installed && driver.counter == 0 && screen.graphics_on;
    screen.pointer_x = driver.x;
    screen.pointer_y = driver.y;
    screen.pointer_at_player = driver.at_player;
}

int pointer_counter() {
    return driver.counter;
}

void mouse_start_up() {
    mouse_reset();
    add_exit_action(mouse_soft_reset);
}

void mouse_reset() {
    trace_call("mouse_reset");
    driver.installed = host().has_mouse();
    core().input.set_driver_installed(driver.installed);
    driver.counter = -1;
    // The program never sets a range: the pointer moves over the whole 640 × 480 surface.
    driver.min_x = 0;
    driver.max_x = screen_width - 1;
    driver.min_y = 0;
    driver.max_y = screen_height - 1;
    clamp_position();
}

void mouse_show() {
    trace_call("mouse_show");
    if (driver.counter < 0) ++driver.counter;
    update_pointer();
}

void mouse_hide() {
    trace_call("mouse_hide");
    --driver.counter;
    update_pointer();
}

std::uint16_t mouse_x() {
    query_driver(poll_mouse_x);
    core().input.pointer_read();  // y goes with this x
    return static_cast<std::uint16_t>(driver.x / pixels_per_unit());
}

std::uint16_t mouse_y() {
    query_driver(poll_mouse_y);
    return static_cast<std::uint16_t>(driver.y / pixels_per_unit());
}

bool mouse_buttons_are(std::uint8_t mask) {
    query_driver(poll_mouse_buttons(mask));
    core().input.buttons_read(mask);
    return (driver.buttons & 0xFF) == mask;
}

void mouse_soft_reset() {
    trace_call("mouse_soft_reset");
    driver.counter = -1;
    update_pointer();
}

void mouse_set_position(std::uint16_t x, std::uint16_t y) {
    const int scale = pixels_per_unit();
    driver.x = (x - 1) * scale;
    driver.y = (y - 1) * scale;
    driver.at_player = false;
    clamp_position();
}

void mouse_set_x_range(std::uint16_t min, std::uint16_t max) {
    set_range(driver.min_x, driver.max_x, min, max);
}

void mouse_set_y_range(std::uint16_t min, std::uint16_t max) {
    set_range(driver.min_y, driver.max_y, min, max);
}

}  // namespace pelzak
