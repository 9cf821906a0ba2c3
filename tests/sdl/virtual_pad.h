// A game pad made by SDL itself (its virtual joystick), in this process: plugged in when made,
// pulled out when destroyed, its buttons numbered as SDL's game controller numbers them and its
// axes likewise, so that SDL maps it as a game controller of its own accord.
#pragma once

#include <SDL.h>

#include <string>

namespace pelzak::test {

class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ready() const { return joystick_ != nullptr; }
    // Whether someone (the host) has opened it as a game controller.
    bool opened_as_controller() const { return SDL_GameControllerFromInstanceID(id_) != nullptr; }
    // The GUID that a mapping names it by.
    std::string guid() const;

    // Sets a button's or an axis's state; SDL reports it at its next look at the joysticks.
    void set(SDL_GameControllerButton button, bool down);
    void set(SDL_GameControllerAxis axis, Sint16 value);
    // Whether SDL has taken the state in (its last look at the joysticks saw it).
    bool seen(SDL_GameControllerButton button, bool down) const;
    bool seen(SDL_GameControllerAxis axis, Sint16 value) const;

  private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace pelzak::test
