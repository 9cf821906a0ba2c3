// The state of the emulated PC, shared by the platform's modules. Plain data; run_program
// resets it at the start of every run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/host.h"
#include "platform/input_handover.h"
#include "platform/keyboard.h"
#include "platform/process.h"

namespace pelzak {

struct KeyEntry {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
};

struct KeyboardState {
    std::array<KeyEntry, key_queue_size> queue{};  // the BIOS type-ahead buffer
    int head = 0;
    int count = 0;
    int pending_scan = -1;  // the scan code that read_key returns after an extended key's 0
    bool break_noted = false;
};

struct MouseState {
    bool installed = false;
    int counter = -1;  // the pointer is drawn while it is 0
    int x = 0;         // the driver's position, in pixels
    int y = 0;
    std::uint8_t buttons = 0;
    int min_x = 0, max_x = screen_width - 1;
    int min_y = 0, max_y = screen_height - 1;
};

struct GraphicsState {
    bool initialised = false;
    std::uint8_t colour = 15;
    int text_size = 1;
};

struct Machine {
    Host* host = nullptr;
    Screen screen;
    GraphicsState graphics;
    KeyboardState keyboard;
    MouseState mouse;
    InputHandover input;
    std::uint32_t random_seed = 0;
    std::uint8_t video_mode = 0x03;
    std::vector<ExitAction> exit_actions;
    bool busy = false;                  // a call other than a poll came since the last poll
    std::vector<int> polls_since_work;  // the polls made since the last other call or input
};

// The one emulated PC.
extern Machine the_machine;
inline Machine& machine() {
    return the_machine;
}
inline Host& host() {
    return *machine().host;
}

void reset_machine(Host& host);

// Which poll a call is. A loop that waits for input may make several different polls in one
// round (the menu reads the pointer, the buttons and the keyboard); the button test counts once
// per mask.
inline constexpr int poll_key_pressed = 1;
inline constexpr int poll_mouse_x = 2;
inline constexpr int poll_mouse_y = 3;
inline constexpr int poll_mouse_buttons(std::uint8_t mask) {
    return 0x100 + mask;
}

// A poll of the keyboard or the pointer: tells the host whether the program is idle, then, with
// take_input, hands over the input that came. The program is idle when it repeats a poll with
// nothing but polls and no input since: it has gone once round a loop that found nothing to do.
// A program that has input waiting in the hand-over is not idle; input held back there for a
// poll that a whole round went by without (see InputHandover) goes to it.
void poll_host(int which, bool take_input = true);
// Takes the input that the host gathered and hands over what the program may have now (keys
// queued, pointer moved, buttons changed, break noted, close); true when any was handed over.
bool drain_input();
// Brings the pointer fields of the screen up to date with the driver.
void update_pointer();

void enqueue_key(std::uint8_t code, std::uint8_t scan);

}  // namespace pelzak
