// What the window does for its own sound and screenshot keys (F8, F9, F10, F12): the speaker's
// loudness, the picture saved, and a short sign in the window's title, never in the picture.
#pragma once

#include <cstdint>
#include <string>

#include "host_kit/host.h"
#include "host_kit/player_language.h"
#include "host_kit/window_keys.h"
#include "hosts/window/sdl_audio.h"
#include "hosts/window/sound_keys.h"

namespace pelzak::sdl {

inline constexpr std::int64_t sign_shown_us = 1'000'000;

class HostKeys {
  public:
    HostKeys(SdlAudio& audio, SoundSetting sound, Language language)
        : audio_(audio), sound_(sound), language_(language) {}

    // Acts on the key; the title to show now, or empty where nothing is to be said. screen is
    // what the picture shows (nullptr: none yet).
    std::string act(WindowKeyAction key, const Screen* screen, std::int64_t now_us);
    // Whether the sign is over at now_us: once true, the host puts its own title back.
    bool sign_ends(std::int64_t now_us);
    // When the sign shown ends; INT64_MAX when none is shown.
    std::int64_t sign_end_us() const { return sign_end_us_; }
    SoundSetting sound() const { return sound_; }

  private:
    SdlAudio& audio_;
    SoundSetting sound_;
    Language language_;
    std::int64_t sign_end_us_ = INT64_MAX;
};

}  // namespace pelzak::sdl
