/*
 * Turns pad events into key events, appended to the caller's list, or into moves of the letter
 * chooser. Directions come from the D-pad through button and from the stick through axis; both
 * meet in set_held, which acts only when a way becomes held or free. point then gives a cursor key
 * or moves the chooser, for the press itself and for each repeat that advance finds due. The times
 * passed in must all come from one clock, since repeats are counted from the time of the press.
 */
#include "host_kit/pad_rule.h"

#include <cstdlib>

#include "host_kit/pc_keys.h"

namespace pelzak {

namespace {

using pc_key::PcKey;

void add_key(PcKey key, PadRule::Keys& out) {
    const pc_key::Code c = pc_key::key_code(key, pc_key::ShiftState::plain);
    out.push_back(key_event(c.code, c.scan));
}

PcKey cursor_key(PadDirection way) {
    switch (way) {
        case PadDirection::up:
            return PcKey::up;
        case PadDirection::down:
            return PcKey::down;
        case PadDirection::left:
            return PcKey::left;
        case PadDirection::right:
            return PcKey::right;
    }
    return PcKey::up;
}

// nullopt tells button that this is no direction, so it goes on to the buttons that act once per
// press.
std::optional<PadDirection> dpad_way(PadButton button) {
    switch (button) {
        case PadButton::dpad_up:
            return PadDirection::up;
        case PadButton::dpad_down:
            return PadDirection::down;
        case PadButton::dpad_left:
            return PadDirection::left;
        case PadButton::dpad_right:
            return PadDirection::right;
        default:
            return std::nullopt;
    }
}

PadDirection way_on(bool x_axis, int value) {
    if (x_axis) return value < 0 ? PadDirection::left : PadDirection::right;
    return value < 0 ? PadDirection::up : PadDirection::down;
}

bool on_x_axis(PadDirection way) {
    return way == PadDirection::left || way == PadDirection::right;
}

}  // namespace

void PadRule::button(PadButton button, bool down, std::int64_t now_us, Keys& out) {
    if (const std::optional<PadDirection> way = dpad_way(button)) {
        set_held(*way, true, down, now_us, out);
        return;
    }
    // From here on only presses count; the D-pad's releases had to be handled above, as they end a
    // hold.
    if (!down) return;
    if (chooser_open_) {
        switch (button) {
            case PadButton::south: {
                const ChooserKey k = chooser_.current();
                out.push_back(key_event(k.code, k.scan));
                break;
            }
            case PadButton::east:
                add_key(PcKey::backspace, out);
                break;
            case PadButton::start:
                add_key(PcKey::enter, out);
                // The Enter is queued as well, so one press both ends the name and closes the
                // chooser.
                set_chooser(false);
                break;
            case PadButton::north:
            case PadButton::back:
                set_chooser(false);
                break;
            default:
                break;
        }
        return;
    }
    switch (button) {
        case PadButton::south:
        case PadButton::start:
            add_key(PcKey::enter, out);
            break;
        case PadButton::east:
        case PadButton::back:
            add_key(PcKey::esc, out);
            break;
        case PadButton::north:
            set_chooser(true);
            break;
        default:
            break;
    }
}

// Works out the way from both axes and the way held so far, which makes letting go harder than
// pushing. With right held, x at 12,000 keeps it, though from rest the same 12,000 would give
// nothing.
std::optional<PadDirection> PadRule::stick_way() const {
    const int ax = std::abs(stick_x_);
    const int ay = std::abs(stick_y_);
    if (stick_) {
        if (ax < pad_dead_zone && ay < pad_dead_zone) return std::nullopt;
        // Only a clear push along the other axis turns it.
        const bool x_now = on_x_axis(*stick_);
        const int along = x_now ? ax : ay;
        const int across = x_now ? ay : ax;
        // With right held, x 15,000 and y 17,000 turn it to down; y 15,000 would not, being short
        // of the push.
        if (across >= pad_push_at && across > along)
            return way_on(!x_now, x_now ? stick_y_ : stick_x_);
        return stick_;
    }
    if (ax < pad_push_at && ay < pad_push_at) return std::nullopt;
    // On an exact diagonal from rest the x axis wins.
    return ax >= ay ? way_on(true, stick_x_) : way_on(false, stick_y_);
}

void PadRule::axis(PadAxis axis, int value, std::int64_t now_us, Keys& out) {
    (axis == PadAxis::left_x ? stick_x_ : stick_y_) = value;
    const std::optional<PadDirection> way = stick_way();
    if (way == stick_) return;
    // The old way is let go before the new one is pressed, so a turn of the stick never leaves two
    // ways held by it.
    if (stick_) set_held(*stick_, false, false, now_us, out);
    stick_ = way;
    if (way) set_held(*way, false, true, now_us, out);
}

void PadRule::set_held(PadDirection way, bool dpad, bool down, std::int64_t now_us, Keys& out) {
    Held& h = held_[static_cast<int>(way)];
    const bool was = h.any();
    (dpad ? h.dpad : h.stick) = down;
    // Pressing the stick right while the D-pad holds right gives no second key, and letting go of
    // one of them does not stop the repeat.
    if (h.any() == was) return;  // the other of the two already holds it
    if (down) {
        point(way, out);
        repeating_ = way;
        pressed_us_ = now_us;
        repeats_ = 0;
    } else if (repeating_ == way) {
        repeating_.reset();
    }
}

void PadRule::point(PadDirection way, Keys& out) {
    if (chooser_open_) {
        chooser_.move(way);
        ++chooser_version_;
    } else {
        add_key(cursor_key(way), out);
    }
}

void PadRule::advance(std::int64_t now_us, Keys& out) {
    // Each due time is counted from the press, so late calls cause no drift and missed repeats are
    // caught up. After a press at 0, a call at 600,000 gives two keys (due at 500,000 and
    // 591,743); the next is due at 683,486.
    while (repeating_ && pressed_us_ + pad_repeat_us(repeats_) <= now_us) {
        point(*repeating_, out);
        ++repeats_;
    }
}

std::optional<std::int64_t> PadRule::next_repeat_us() const {
    if (!repeating_) return std::nullopt;
    return pressed_us_ + pad_repeat_us(repeats_);
}

// Queues nothing and leaves the chooser as it is. The axes go back to 0 so that a later event on
// one axis is not judged with an old value of the other.
void PadRule::release_all() {
    for (Held& h : held_)
        h = Held{};
    stick_x_ = 0;
    stick_y_ = 0;
    stick_.reset();
    repeating_.reset();
}

// The chooser's cursor is not reset, so it opens again where it was left.
void PadRule::set_chooser(bool open) {
    chooser_open_ = open;
    ++chooser_version_;
}

}  // namespace pelzak
