// Scan codes of the PC keyboard (set 1), as read_key returns them after a 0, and the codes that
// the BIOS queues for each key in each shift state. Every host maps its own keys onto these and
// the key positions, and keeps only what is truly its own (text input, AltGr, its window's keys).
#pragma once

#include <cstdint>

#include "host_kit/key_positions.h"

namespace pelzak::pc_key {

inline constexpr std::uint8_t scan_esc = 1;
inline constexpr std::uint8_t scan_backspace = 14;
inline constexpr std::uint8_t scan_tab = 15;
inline constexpr std::uint8_t scan_enter = 28;
inline constexpr std::uint8_t scan_space = scan_of(KeyPosition::space);
inline constexpr std::uint8_t scan_f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t scan_home = 71;
inline constexpr std::uint8_t scan_up = 72;
inline constexpr std::uint8_t scan_pgup = 73;
inline constexpr std::uint8_t scan_left = 75;
inline constexpr std::uint8_t scan_right = 77;
inline constexpr std::uint8_t scan_end = 79;
inline constexpr std::uint8_t scan_down = 80;
inline constexpr std::uint8_t scan_pgdn = 81;
inline constexpr std::uint8_t scan_ins = 82;
inline constexpr std::uint8_t scan_del = 83;
inline constexpr std::uint8_t scan_f11 = 133;
inline constexpr std::uint8_t scan_f12 = 134;

// What the BIOS queues for one key in one shift state; exists false: nothing at all.
struct Code {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool exists = true;
};

inline constexpr Code none{0, 0, false};

constexpr Code extended(std::uint8_t scan) {
    return Code{0, scan, true};
}

// The keys that type no character. The keypad's cursor keys, with Num Lock off, are the cursor
// block's; its Enter differs from the main one under Alt only.
enum class PcKey {
    esc,
    enter,
    keypad_enter,
    backspace,
    tab,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    up,
    down,
    left,
    right,
    home,
    end,
    pgup,
    pgdn,
    ins,
    del,
};

// Alt wins over Ctrl, Ctrl over Shift.
enum class ShiftState { plain, shift, ctrl, alt };

constexpr ShiftState shift_state(bool alt, bool ctrl, bool shift) {
    return alt     ? ShiftState::alt
           : ctrl  ? ShiftState::ctrl
           : shift ? ShiftState::shift
                   : ShiftState::plain;
}

namespace detail {

struct KeyCodes {
    Code plain, shift, ctrl, alt;
};

constexpr KeyCodes function_key(std::uint8_t plain, std::uint8_t shift, std::uint8_t ctrl,
                                std::uint8_t alt) {
    return KeyCodes{extended(plain), extended(shift), extended(ctrl), extended(alt)};
}

// The cursor block: Shift changes nothing.
constexpr KeyCodes cursor_key(std::uint8_t plain, std::uint8_t ctrl, std::uint8_t alt) {
    return KeyCodes{extended(plain), extended(plain), extended(ctrl), extended(alt)};
}

constexpr KeyCodes key_codes(PcKey key) {
    switch (key) {
        case PcKey::esc:
            return {{27, scan_esc}, {27, scan_esc}, {27, scan_esc}, extended(1)};
        case PcKey::enter:
            return {{13, scan_enter}, {13, scan_enter}, {10, scan_enter}, none};
        case PcKey::keypad_enter:
            return {{13, scan_enter}, {13, scan_enter}, {10, scan_enter}, extended(166)};
        case PcKey::backspace:
            return {{8, scan_backspace},
                    {8, scan_backspace},
                    {127, scan_backspace},
                    extended(scan_backspace)};
        case PcKey::tab:
            return {{9, scan_tab}, extended(scan_tab), extended(148), extended(165)};
        case PcKey::f1:
            return function_key(59, 84, 94, 104);
        case PcKey::f2:
            return function_key(60, 85, 95, 105);
        case PcKey::f3:
            return function_key(61, 86, 96, 106);
        case PcKey::f4:
            return function_key(62, 87, 97, 107);
        case PcKey::f5:
            return function_key(63, 88, 98, 108);
        case PcKey::f6:
            return function_key(64, 89, 99, 109);
        case PcKey::f7:
            return function_key(65, 90, 100, 110);
        case PcKey::f8:
            return function_key(66, 91, 101, 111);
        case PcKey::f9:
            return function_key(67, 92, 102, 112);
        case PcKey::f10:
            return function_key(68, 93, 103, 113);
        case PcKey::f11:
            return function_key(scan_f11, 135, 137, 139);
        case PcKey::f12:
            return function_key(scan_f12, 136, 138, 140);
        case PcKey::up:
            return cursor_key(scan_up, 141, 152);
        case PcKey::down:
            return cursor_key(scan_down, 145, 160);
        case PcKey::left:
            return cursor_key(scan_left, 115, 155);
        case PcKey::right:
            return cursor_key(scan_right, 116, 157);
        case PcKey::home:
            return cursor_key(scan_home, 119, 151);
        case PcKey::end:
            return cursor_key(scan_end, 117, 159);
        case PcKey::pgup:
            return cursor_key(scan_pgup, 132, 153);
        case PcKey::pgdn:
            return cursor_key(scan_pgdn, 118, 161);
        case PcKey::ins:
            return cursor_key(scan_ins, 146, 162);
        case PcKey::del:
            return cursor_key(scan_del, 147, 163);
    }
    return {none, none, none, none};
}

}  // namespace detail

// What the BIOS queues for a key that types no character, in one shift state.
constexpr Code key_code(PcKey key, ShiftState state) {
    const detail::KeyCodes c = detail::key_codes(key);
    switch (state) {
        case ShiftState::plain:
            return c.plain;
        case ShiftState::shift:
            return c.shift;
        case ShiftState::ctrl:
            return c.ctrl;
        case ShiftState::alt:
            return c.alt;
    }
    return none;
}

// Alt with a character key of this scan code: 0 and the scan code; the top row's digits, - and =
// have codes of their own (Alt+1 is 120 ... Alt+0 is 129, then 130 and 131). Alt with the
// keypad's digits composed a character code on DOS, so it queues nothing.
constexpr Code alt_character(std::uint8_t scan, bool keypad) {
    constexpr std::uint8_t top_row_first = scan_of(KeyPosition::digit_1);
    if (keypad) return none;
    if (scan == scan_space) return Code{' ', scan};
    if (scan >= top_row_first && scan <= scan_of(KeyPosition::equal))
        return extended(static_cast<std::uint8_t>(scan - top_row_first + 120));
    return extended(scan);
}

// Ctrl with a character key of this scan code: a letter key (letter, a to z, as the layout puts
// it on the key; 0 for none) gives 1 to 26; a few other keys give the ASCII control codes; the
// rest give nothing.
constexpr Code ctrl_character(char letter, std::uint8_t scan) {
    if (letter >= 'a' && letter <= 'z')
        return Code{static_cast<std::uint8_t>(letter - 'a' + 1), scan};
    switch (scan) {
        case scan_of(KeyPosition::bracket_left):
            return Code{27, scan};
        case scan_of(KeyPosition::backslash):
            return Code{28, scan};
        case scan_of(KeyPosition::bracket_right):
            return Code{29, scan};
        case scan_of(KeyPosition::digit_6):
            return Code{30, scan};
        case scan_of(KeyPosition::minus):
            return Code{31, scan};
        case scan_of(KeyPosition::digit_2):
            return extended(3);
        case scan_space:
            return Code{' ', scan};
        default:
            return none;
    }
}

}  // namespace pelzak::pc_key
