/*
 * Works out the setting a sound key leads to and the title that shows it; neither function keeps
 * state, so the caller has to store the returned setting.
 */
#include "hosts/window/sound_keys.h"

#include <algorithm>

namespace pelzak::sdl {

SoundSetting after_sound_key(SoundSetting setting, WindowKeyAction key) {
    switch (key) {
        case WindowKeyAction::toggle_mute:
            setting.muted = !setting.muted;
            break;
        case WindowKeyAction::volume_down:
        case WindowKeyAction::volume_up: {
            const int step =
                key == WindowKeyAction::volume_up ? volume_step_percent : -volume_step_percent;
            // Steps land on multiples of the step, whatever --volume started from.
            const int from = setting.volume_percent;
            // Integer division rounds down to a multiple of ten: from 45, down stops at 40 and up
            // reaches 50, while from 40 down goes on to 30.
            int to = (from / volume_step_percent) * volume_step_percent;
            if (step > 0 || to == from) to += step;
            setting.volume_percent = std::clamp(to, 0, 100);
            setting.muted = false;
            break;
        }
        default:
            break;
    }
    return setting;
}

std::string sound_sign(SoundSetting setting, Language language) {
    const bool polish = language == Language::polish;
    const std::string dash = "Pelzak \xE2\x80\x94 ";
    // The Polish literal is split after \x85 because the c that follows is a hex digit and would
    // be read into the escape.
    if (setting.muted)
        return dash + (polish ? "d\xC5\xBAwi\xC4\x99k wy\xC5\x82\xC4\x85"
                                "czony"
                              : "sound off");
    return dash + (polish ? "g\xC5\x82o\xC5\x9Bno\xC5\x9B\xC4\x87 " : "volume ") +
           std::to_string(setting.volume_percent) + " %";
}

}  // namespace pelzak::sdl
