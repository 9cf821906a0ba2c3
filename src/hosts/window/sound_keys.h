// The window's sound keys: F8 turns the sound off and on, F9 and F10 step its loudness down and
// up. What a key makes of the setting, and the sign the window's title shows for it.
#pragma once

#include <string>

#include "host_kit/player_language.h"
#include "host_kit/window_keys.h"

namespace pelzak::sdl {

inline constexpr int volume_step_percent = 10;

struct SoundSetting {
    int volume_percent = 40;  // 0 to 100
    bool muted = false;

    bool operator==(const SoundSetting&) const = default;
};

// The setting after the key; any other key leaves it. A volume step also turns the sound back
// on: a player who asks for it louder wants to hear it.
SoundSetting after_sound_key(SoundSetting setting, WindowKeyAction key);

// The window's title while the sign shows, in UTF-8: "Pelzak — volume 50 %", or that the sound
// is off.
std::string sound_sign(SoundSetting setting, Language language);

}  // namespace pelzak::sdl
