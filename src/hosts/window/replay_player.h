// The window's replay player: the player's keys and clicks on the strip, the playback's clock
// they drive, and the strip they show. Only while a replay plays; the program never sees any
// of it, as the replay's input is all it gets.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>

#include "host_kit/playback_clock.h"
#include "hosts/window/player_overlay.h"

namespace pelzak::sdl {

enum class PlayerKey : std::uint8_t {
    none,  // not the player's
    pause,
    rate_1,
    rate_2,
    rate_4,
    rate_8,
    rate_full,
    step,
    back_10_s,
    forward_10_s,
    back_1_min,
    forward_1_min,
    to_start,
    to_end,
};

// Space or P pauses and goes on; 1, 2, 4, 8 and 0 choose the rate (0: as fast as the machine
// goes); . steps; Left and Right seek back and forward by 10 s, Down and Up by a minute; Home
// and End seek to the start and the end. The keypad's digits and point count too.
PlayerKey player_key(SDL_Keycode key);

// The strip stays this long after the player's last key, and while the clock stands still.
inline constexpr std::int64_t strip_shown_us = 3'000'000;

class ReplayPlayer {
  public:
    // length_us: the replay's length on its clock (the time of its last input).
    ReplayPlayer(std::int64_t length_us, std::int64_t real_us);

    PlaybackClock& clock() { return clock_; }
    const PlaybackClock& clock() const { return clock_; }

    void act(PlayerKey key, std::int64_t real_us);
    // A click on the strip's bar: a seek to that share of the replay's length.
    void seek_share(double share, std::int64_t real_us);

    PlayerView view(std::int64_t real_us) const;
    // When the strip may next change by time alone (its clock, its fading); INT64_MAX: never.
    std::int64_t next_change_us(std::int64_t real_us) const;

  private:
    void seek(std::int64_t target_us, std::int64_t real_us);
    // The latest time a seek goes to: just before the replay's last input.
    std::int64_t last_moment() const { return length_us_ > 0 ? length_us_ - 1 : 0; }

    PlaybackClock clock_;
    std::int64_t length_us_;
    std::int64_t shown_until_us_;
};

}  // namespace pelzak::sdl
