#include "hosts/window/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "hosts/window/sdl_subsystems.h"

namespace pelzak::sdl {

namespace {

// A pad is looked at this often while one is open: a USB pad's usual report interval (125 Hz),
// so that a press waits 4 ms on average, a fraction of a frame, and the idle menu wakes 125 times
// a second rather than SDL's thousand.
constexpr std::int64_t update_interval_us = 8'000;
// With none open, a pad plugged in is looked for at most this often.
constexpr std::int64_t detect_interval_us = 100'000;

std::optional<PadButton> pad_button(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::dpad_up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::dpad_down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::dpad_left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::dpad_right;
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::south;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::east;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::west;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::north;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::back;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlGamepads::~SdlGamepads() {
    pads_.clear();
    if (started_) stop_sdl_part(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::start() {
    if (tried_) return;
    tried_ = true;
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Where SDL has no pads to offer, the keyboard plays alone.
    started_ = start_sdl_part(SDL_INIT_GAMECONTROLLER) == 0;
}

void SdlGamepads::update(std::int64_t now_us) {
    if (!started_) return;
    // With no pad open, SDL only looks for new ones (two system calls a look): a pump for every
    // event (a moving pointer's, say) need not pay them.
    if (pads_.empty() && now_us - last_update_us_ < detect_interval_us && now_us >= last_update_us_)
        return;
    SDL_GameControllerUpdate();
    last_update_us_ = now_us;
}

std::int64_t SdlGamepads::next_update_us() const {
    if (pads_.empty()) return INT64_MAX;
    // The host's waits end on whole milliseconds, rounded down, and sleep out what is left of a
    // deadline: a look is due a little less than a millisecond late, so that it costs one
    // wake-up, not two.
    return last_update_us_ + update_interval_us + 999;
}

void SdlGamepads::added(int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (const Pad& pad : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get())) == id) return;
    }
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads_.emplace_back(pad);
}

void SdlGamepads::removed(SDL_JoystickID id) {
    std::erase_if(pads_, [id](const Pad& pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.get())) == id;
    });
    // What the gone pad held is let go; the others' next moves are new pushes.
    rule_.release_all();
    if (pads_.empty()) rule_.close_chooser();
}

void SdlGamepads::push(const PadRule::Keys& keys, InputQueue& input) {
    for (const InputEvent& e : keys)
        input.push(e);
}

void SdlGamepads::handle(const SDL_Event& event, std::int64_t now_us, InputQueue& input) {
    PadRule::Keys keys;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            added(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removed(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const std::optional<PadButton> b = pad_button(event.cbutton.button))
                rule_.button(*b, event.cbutton.state == SDL_PRESSED, now_us, keys);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                rule_.axis(PadAxis::left_x, event.caxis.value, now_us, keys);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                rule_.axis(PadAxis::left_y, event.caxis.value, now_us, keys);
            break;
        default:
            return;
    }
    push(keys, input);
}

void SdlGamepads::advance(std::int64_t now_us, InputQueue& input) {
    PadRule::Keys keys;
    rule_.advance(now_us, keys);
    push(keys, input);
}

std::int64_t SdlGamepads::next_repeat_us() const {
    return rule_.next_repeat_us().value_or(INT64_MAX);
}

}  // namespace pelzak::sdl
