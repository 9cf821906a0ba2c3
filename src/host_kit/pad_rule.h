// A game pad as the PC's keyboard: the pad's presses, releases and stick moves in, each with the
// host's time, and the keys that a keyboard would have queued for them out, so that the program,
// its replays and its traces see keys and nothing else. The D-pad and the left stick are the
// cursor keys, repeating while held as the keyboard does; A and Start are Enter, B and Back are
// Esc. Y opens the letter chooser, through which the pad types a name; then the directions move
// its cursor, A types its letter, B is Backspace and Start is Enter (and closes it). Pure: no
// clock and no devices, so that a test feeds it times and events.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host_kit/host.h"
#include "host_kit/letter_chooser.h"

namespace pelzak {

// The buttons by their place: south is A on a Microsoft-style pad, east B, west X, north Y.
enum class PadButton : std::uint8_t {
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
    south,
    east,
    west,
    north,
    start,
    back,
};

enum class PadAxis : std::uint8_t { left_x, left_y };

// The PC keyboard's typematic defaults: a held key repeats after 500 ms, then 10.9 times a
// second (the n-th repeat n × 1/10.9 s after the first).
inline constexpr std::int64_t pad_repeat_delay_us = 500'000;
constexpr std::int64_t pad_repeat_us(int n) {
    return pad_repeat_delay_us + static_cast<std::int64_t>(n) * 10'000'000 / 109;
}

// The stick's axes run from -32768 to 32767, down and right positive. It points a way once one
// axis passes pad_push_at; it lets go only when both are back within pad_dead_zone, so a stick
// resting near the push's edge gives one key, not a stutter.
inline constexpr int pad_dead_zone = 8'000;
inline constexpr int pad_push_at = 16'000;

class PadRule {
  public:
    using Keys = std::vector<InputEvent>;

    void button(PadButton button, bool down, std::int64_t now_us, Keys& out);
    void axis(PadAxis axis, int value, std::int64_t now_us, Keys& out);
    // The repeats due by now_us, in their order.
    void advance(std::int64_t now_us, Keys& out);
    // When the next repeat is due; nullopt while no direction is held.
    std::optional<std::int64_t> next_repeat_us() const;
    // The pad went away: nothing of it is held any more.
    void release_all();
    // No pad is left to use the letter chooser.
    void close_chooser() {
        if (chooser_open_) set_chooser(false);
    }

    // The letter chooser while it is open, else null.
    const LetterChooser* chooser() const { return chooser_open_ ? &chooser_ : nullptr; }
    // Grows with every change to what the chooser shows (opened, closed, its cursor moved).
    std::uint64_t chooser_version() const { return chooser_version_; }

  private:
    // A way the player points, from the D-pad or the stick.
    struct Held {
        bool dpad = false;
        bool stick = false;
        bool any() const { return dpad || stick; }
    };
    void set_held(PadDirection way, bool dpad, bool down, std::int64_t now_us, Keys& out);
    void point(PadDirection way, Keys& out);
    void set_chooser(bool open);
    std::optional<PadDirection> stick_way() const;

    Held held_[4];
    int stick_x_ = 0;
    int stick_y_ = 0;
    std::optional<PadDirection> stick_;
    // The way pressed last repeats, as the keyboard repeats the key pressed last.
    std::optional<PadDirection> repeating_;
    std::int64_t pressed_us_ = 0;
    int repeats_ = 0;  // given since the press

    LetterChooser chooser_;
    bool chooser_open_ = false;
    std::uint64_t chooser_version_ = 0;
};

}  // namespace pelzak
