// The part of the emulated PC that the platform's modules share: the host it runs on, the screen
// that the host shows, the input on its way to the program and the round of polls that tells the
// host when the program is idle. Each module (the keyboard, the mouse driver, graphics, the
// random numbers, the video mode, the end-of-program actions) keeps its own state; a run starts
// by resetting this core and every module (reset_platform in run.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host_kit/host.h"
#include "pc/own/input_handover.h"

namespace pelzak {

// Where the core hands each kind of input: a module registers its receiver as it resets, so that
// the core names none of them. Input that no module takes goes nowhere.
using InputReceiver = void (*)(const InputEvent& event);
struct InputReceivers {
    InputReceiver keys = nullptr;     // keys and Ctrl-Break: the keyboard
    InputReceiver pointer = nullptr;  // the pointer's moves and buttons: the mouse driver
    InputReceiver close = nullptr;    // a close: the process
};

struct MachineCore {
    Host* host = nullptr;
    Screen screen;
    InputHandover input;
    InputReceivers receivers;
    bool busy = false;                  // a call other than a poll came since the last poll
    std::vector<int> polls_since_work;  // the polls made since the last other call or input
};

// The one emulated PC's shared core.
extern MachineCore the_core;
inline MachineCore& core() {
    return the_core;
}
inline Host& host() {
    return *core().host;
}

// A fresh core on this host: a blank screen that the host is given to show, no input waiting.
void reset_core(Host& host);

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
// Takes the input that has entered from the host and hands over what the program may have now,
// each event to the receiver registered for its kind; true when any was handed over.
bool drain_input();

}  // namespace pelzak
