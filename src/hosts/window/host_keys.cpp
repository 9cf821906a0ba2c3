/*
 * Turns a window key into its effect and into the title that reports it. act saves the picture or
 * changes the loudness, then sets the end time that sign_ends compares with, so both must be given
 * times from the same clock.
 */
#include "hosts/window/host_keys.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "hosts/window/screenshot.h"

namespace pelzak::sdl {

namespace {

const char* get_env(const char* name) {
    return std::getenv(name);
}

}  // namespace

std::string HostKeys::act(WindowKeyAction key, const Screen* screen, std::int64_t now_us) {
    std::string sign;
    const bool polish = language_ == Language::polish;
    if (key == WindowKeyAction::screenshot) {
        // Leaving before the end time is set lets a sign already shown run out at its own time.
        if (screen == nullptr || !screen->graphics_on) return {};  // no picture to take
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const SavedScreenshot saved = save_screenshot(*screen, screenshot_folder(get_env), local);
        if (!saved.error.empty()) {
            std::fprintf(stderr, "pelzak: %s%s\n",
                         polish ? "nie zapisano zrzutu ekranu: " : "screenshot not saved: ",
                         saved.error.c_str());
            sign = polish ? "Pelzak \xE2\x80\x94 nie zapisano zrzutu ekranu"
                          : "Pelzak \xE2\x80\x94 screenshot not saved";
        } else {
            sign = (polish ? "Pelzak \xE2\x80\x94 zrzut ekranu: "
                           : "Pelzak \xE2\x80\x94 screenshot: ") +
                   saved.path;
        }
    } else {
        const SoundSetting after = after_sound_key(sound_, key);
        // A key that leaves the setting as it was still shows the sign, unless it is to_program.
        if (after == sound_ && key == WindowKeyAction::to_program) return {};
        sound_ = after;
        audio_.set_volume(sound_.volume_percent, sound_.muted);
        sign = sound_sign(sound_, language_);
    }
    sign_end_us_ = now_us + sign_shown_us;
    return sign;
}

bool HostKeys::sign_ends(std::int64_t now_us) {
    if (now_us < sign_end_us_) return false;
    // Cleared here, so each sign is reported as over only once.
    sign_end_us_ = INT64_MAX;
    return true;
}

}  // namespace pelzak::sdl
