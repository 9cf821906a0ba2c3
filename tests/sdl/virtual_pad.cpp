/*
 * Attaches a virtual joystick to SDL and opens it; set() writes through that handle and seen()
 * reads back through it, so a caller sets a state, lets SDL update its joysticks, then asks.
 */
#include "virtual_pad.h"

namespace pelzak::test {

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button below the maximum, all set: a maximum of 3 would give 0b111.
    desc.button_mask = (1U << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1U << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Pelzak test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // A failed attach leaves joystick_ null and id_ at -1, so ready() is false.
    if (index < 0) return;
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
}

VirtualPad::~VirtualPad() {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    // Device indexes shift as joysticks come and go, so the current one is found by instance ID.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

std::string VirtualPad::guid() const {
    // 32 hex digits and the terminating null.
    char text[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), text, sizeof text);
    return text;
}

void VirtualPad::set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void VirtualPad::set(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

bool VirtualPad::seen(SDL_GameControllerButton button, bool down) const {
    return (SDL_JoystickGetButton(joystick_, button) != 0) == down;
}

bool VirtualPad::seen(SDL_GameControllerAxis axis, Sint16 value) const {
    return SDL_JoystickGetAxis(joystick_, axis) == value;
}

}  // namespace pelzak::test
