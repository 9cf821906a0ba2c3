/*
 * Drives the playback clock from keys and clicks, and works out from that clock what the strip
 * shows. player_key turns an SDL key into a command, act or seek_share applies it, and view and
 * next_change_us read the state back without changing it. Each real_us must come from one running
 * clock, because the strip's end time and the playback clock are both reckoned by it.
 */
#include "hosts/window/replay_player.h"

#include <algorithm>
#include <cmath>

namespace pelzak::sdl {

namespace {

constexpr std::int64_t short_seek_us = 10'000'000;
constexpr std::int64_t long_seek_us = 60'000'000;
// While the strip shows a running clock, it is drawn again this often.
constexpr std::int64_t strip_refresh_us = 250'000;

}  // namespace

PlayerKey player_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
        case SDLK_p:
            return PlayerKey::pause;
        case SDLK_1:
        case SDLK_KP_1:
            return PlayerKey::rate_1;
        case SDLK_2:
        case SDLK_KP_2:
            return PlayerKey::rate_2;
        case SDLK_4:
        case SDLK_KP_4:
            return PlayerKey::rate_4;
        case SDLK_8:
        case SDLK_KP_8:
            return PlayerKey::rate_8;
        case SDLK_0:
        case SDLK_KP_0:
            return PlayerKey::rate_full;
        case SDLK_PERIOD:
        case SDLK_KP_PERIOD:
            return PlayerKey::step;
        case SDLK_LEFT:
            return PlayerKey::back_10_s;
        case SDLK_RIGHT:
            return PlayerKey::forward_10_s;
        case SDLK_DOWN:
            return PlayerKey::back_1_min;
        case SDLK_UP:
            return PlayerKey::forward_1_min;
        case SDLK_HOME:
            return PlayerKey::to_start;
        case SDLK_END:
            return PlayerKey::to_end;
        default:
            return PlayerKey::none;
    }
}

// A negative length counts as 0. The strip starts out shown, for the first three seconds after
// real_us.
ReplayPlayer::ReplayPlayer(std::int64_t length_us, std::int64_t real_us)
    : length_us_(std::max<std::int64_t>(0, length_us)), shown_until_us_(real_us + strip_shown_us) {}

void ReplayPlayer::act(PlayerKey key, std::int64_t real_us) {
    // Keys that are not the player's must not bring the strip back.
    if (key == PlayerKey::none) return;
    shown_until_us_ = real_us + strip_shown_us;
    // A rate chosen also goes on, as a media player's does.
    const auto rate = [&](int r) {
        clock_.set_rate(r, real_us);
        clock_.set_paused(false, real_us);
    };
    // The relative seeks below all count from this one reading of the position.
    const std::int64_t at = clock_.position_us(real_us);
    switch (key) {
        case PlayerKey::pause:
            clock_.set_paused(!clock_.paused(), real_us);
            break;
        case PlayerKey::rate_1:
            rate(1);
            break;
        case PlayerKey::rate_2:
            rate(2);
            break;
        case PlayerKey::rate_4:
            rate(4);
            break;
        case PlayerKey::rate_8:
            rate(8);
            break;
        case PlayerKey::rate_full:
            rate(0);
            break;
        case PlayerKey::step:
            // Playing, the first press pauses: the next ones step.
            if (clock_.paused())
                clock_.step();
            else
                clock_.set_paused(true, real_us);
            break;
        case PlayerKey::back_10_s:
            // Four seconds into the replay this asks for -6 s, which seek raises to 0.
            seek(at - short_seek_us, real_us);
            break;
        case PlayerKey::forward_10_s:
            seek(at + short_seek_us, real_us);
            break;
        case PlayerKey::back_1_min:
            seek(at - long_seek_us, real_us);
            break;
        case PlayerKey::forward_1_min:
            seek(at + long_seek_us, real_us);
            break;
        case PlayerKey::to_start:
            seek(0, real_us);
            break;
        case PlayerKey::to_end:
            seek(last_moment(), real_us);
            break;
        case PlayerKey::none:
            break;
    }
}

// Keys and clicks both seek through here, so one clamp serves them all: in a replay of 60,000,000
// µs the furthest target is 59,999,999.
void ReplayPlayer::seek(std::int64_t target_us, std::int64_t real_us) {
    // The run's last input ends it soon after: the end is held just before it.
    clock_.seek(std::clamp<std::int64_t>(target_us, 0, last_moment()));
    // act has set this already, but a click that comes through seek_share has not.
    shown_until_us_ = real_us + strip_shown_us;
}

void ReplayPlayer::seek_share(double share, std::int64_t real_us) {
    const double clamped = std::clamp(share, 0.0, 1.0);
    // A share of 1 gives the full length, which seek then lowers by a microsecond.
    seek(std::llround(clamped * static_cast<double>(length_us_)), real_us);
}

PlayerView ReplayPlayer::view(std::int64_t real_us) const {
    // Any of these keeps the strip up, however long ago the last key was.
    const bool still = clock_.paused() || clock_.seeking() || clock_.restarting();
    // A seek made while paused is shown as seeking, not as paused.
    return player_view(still || real_us < shown_until_us_, clock_.paused() && !clock_.seeking(),
                       clock_.seeking() || clock_.restarting(), clock_.rate(),
                       clock_.position_us(real_us), length_us_);
}

std::int64_t ReplayPlayer::next_change_us(std::int64_t real_us) const {
    if (!view(real_us).shown || clock_.standing()) return INT64_MAX;
    const std::int64_t refresh = real_us + strip_refresh_us;
    // With 100 ms left the answer is the strip's end; with 2 s left it is the refresh after 250
    // ms. Once the end time has passed, as in a long seek, only the refresh counts, since the
    // minimum would be a time already gone.
    return shown_until_us_ > real_us ? std::min(shown_until_us_, refresh) : refresh;
}

}  // namespace pelzak::sdl
