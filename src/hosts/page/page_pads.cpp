#include "hosts/page/page_pads.h"

#include <algorithm>
#include <cmath>

namespace pelzak::web {

namespace {

// The Gamepad API's standard layout: 0 the bottom of the four face buttons, 1 the right one,
// 2 the left, 3 the top; 8 Back (Select), 9 Start; 12 to 15 the D-pad's up, down, left, right.
std::optional<PadButton> standard_button(int index) {
    switch (index) {
        case 0:
            return PadButton::south;
        case 1:
            return PadButton::east;
        case 2:
            return PadButton::west;
        case 3:
            return PadButton::north;
        case 8:
            return PadButton::back;
        case 9:
            return PadButton::start;
        case 12:
            return PadButton::dpad_up;
        case 13:
            return PadButton::dpad_down;
        case 14:
            return PadButton::dpad_left;
        case 15:
            return PadButton::dpad_right;
        default:
            return std::nullopt;
    }
}

// The rule's axes run as SDL's do, from -32768 to 32767.
int rule_axis_value(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<int>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

}  // namespace

void PagePads::button(int standard_index, bool down, std::int64_t now_us, PadRule::Keys& out) {
    if (const std::optional<PadButton> b = standard_button(standard_index))
        rule_.button(*b, down, now_us, out);
}

void PagePads::axis(int standard_index, double value, std::int64_t now_us, PadRule::Keys& out) {
    if (standard_index != 0 && standard_index != 1) return;
    rule_.axis(standard_index == 0 ? PadAxis::left_x : PadAxis::left_y, rule_axis_value(value),
               now_us, out);
}

void PagePads::set_count(int pads) {
    pads = std::max(0, pads);
    if (pads < pads_) rule_.release_all();
    if (pads == 0) rule_.close_chooser();
    pads_ = pads;
}

}  // namespace pelzak::web
