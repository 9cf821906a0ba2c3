#include "platform/sdl/key_translator.h"

#include <array>

#include "platform/pc_keys.h"

namespace pelzak::sdl {

namespace {

// What the BIOS queues for one key in one shift state; exists false: nothing at all.
struct Code {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool exists = true;
};

constexpr Code none{0, 0, false};

constexpr Code extended(std::uint8_t scan) {
    return Code{0, scan, true};
}

// A key that types no character: its codes alone, by shift state.
struct NamedKey {
    SDL_Scancode scancode;
    Code plain, shift, ctrl, alt;
};

constexpr NamedKey function_key(SDL_Scancode scancode, std::uint8_t plain, std::uint8_t shift,
                                std::uint8_t ctrl, std::uint8_t alt) {
    return NamedKey{scancode, extended(plain), extended(shift), extended(ctrl), extended(alt)};
}

// The cursor block; the keypad gives the same codes while Num Lock is off.
constexpr NamedKey cursor_key(SDL_Scancode scancode, std::uint8_t plain, std::uint8_t ctrl,
                              std::uint8_t alt) {
    return NamedKey{scancode, extended(plain), extended(plain), extended(ctrl), extended(alt)};
}

using pc_key::scan_backspace;
using pc_key::scan_enter;
using pc_key::scan_esc;
using pc_key::scan_tab;

constexpr std::array named_keys = {
    NamedKey{SDL_SCANCODE_ESCAPE, {27, scan_esc}, {27, scan_esc}, {27, scan_esc}, extended(1)},
    NamedKey{SDL_SCANCODE_RETURN, {13, scan_enter}, {13, scan_enter}, {10, scan_enter}, none},
    NamedKey{
        SDL_SCANCODE_KP_ENTER, {13, scan_enter}, {13, scan_enter}, {10, scan_enter}, extended(166)},
    NamedKey{SDL_SCANCODE_BACKSPACE,
             {8, scan_backspace},
             {8, scan_backspace},
             {127, scan_backspace},
             extended(scan_backspace)},
    NamedKey{SDL_SCANCODE_TAB, {9, scan_tab}, extended(scan_tab), extended(148), extended(165)},
    function_key(SDL_SCANCODE_F1, 59, 84, 94, 104),
    function_key(SDL_SCANCODE_F2, 60, 85, 95, 105),
    function_key(SDL_SCANCODE_F3, 61, 86, 96, 106),
    function_key(SDL_SCANCODE_F4, 62, 87, 97, 107),
    function_key(SDL_SCANCODE_F5, 63, 88, 98, 108),
    function_key(SDL_SCANCODE_F6, 64, 89, 99, 109),
    function_key(SDL_SCANCODE_F7, 65, 90, 100, 110),
    function_key(SDL_SCANCODE_F8, 66, 91, 101, 111),
    function_key(SDL_SCANCODE_F9, 67, 92, 102, 112),
    function_key(SDL_SCANCODE_F10, 68, 93, 103, 113),
    function_key(SDL_SCANCODE_F11, pc_key::scan_f11, 135, 137, 139),
    function_key(SDL_SCANCODE_F12, pc_key::scan_f12, 136, 138, 140),
    cursor_key(SDL_SCANCODE_UP, pc_key::scan_up, 141, 152),
    cursor_key(SDL_SCANCODE_DOWN, pc_key::scan_down, 145, 160),
    cursor_key(SDL_SCANCODE_LEFT, pc_key::scan_left, 115, 155),
    cursor_key(SDL_SCANCODE_RIGHT, pc_key::scan_right, 116, 157),
    cursor_key(SDL_SCANCODE_HOME, pc_key::scan_home, 119, 151),
    cursor_key(SDL_SCANCODE_END, pc_key::scan_end, 117, 159),
    cursor_key(SDL_SCANCODE_PAGEUP, pc_key::scan_pgup, 132, 153),
    cursor_key(SDL_SCANCODE_PAGEDOWN, pc_key::scan_pgdn, 118, 161),
    cursor_key(SDL_SCANCODE_INSERT, pc_key::scan_ins, 146, 162),
    cursor_key(SDL_SCANCODE_DELETE, pc_key::scan_del, 147, 163),
};

// The keypad's cursor keys while Num Lock is off, with the key of the cursor block each stands
// for; with Num Lock on they type characters.
struct KeypadKey {
    SDL_Scancode keypad;
    SDL_Scancode cursor;
};

constexpr std::array keypad_cursor_keys = {
    KeypadKey{SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    KeypadKey{SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},
    KeypadKey{SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    KeypadKey{SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},
    KeypadKey{SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},
    KeypadKey{SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    KeypadKey{SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP},
    KeypadKey{SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    KeypadKey{SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT},
    KeypadKey{SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};

const NamedKey* find_named(SDL_Scancode scancode) {
    for (const NamedKey& k : named_keys) {
        if (k.scancode == scancode) return &k;
    }
    return nullptr;
}

// The PC scan code of a key that types characters, by its place on the keyboard (SDL's scan
// codes name places on a US keyboard, as the PC's do); 0 where the PC had no such key.
std::uint8_t character_key_scan(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return pc_key::letter_scan(static_cast<char>('a' + (s - SDL_SCANCODE_A)));
    }
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
        return static_cast<std::uint8_t>(2 + (s - SDL_SCANCODE_1));  // 1 to 9, then 0
    }
    switch (s) {
        case SDL_SCANCODE_MINUS:
            return 12;
        case SDL_SCANCODE_EQUALS:
            return 13;
        case SDL_SCANCODE_LEFTBRACKET:
            return 26;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 27;
        case SDL_SCANCODE_SEMICOLON:
            return 39;
        case SDL_SCANCODE_APOSTROPHE:
            return 40;
        case SDL_SCANCODE_GRAVE:
            return 41;
        case SDL_SCANCODE_BACKSLASH:
            return 43;
        case SDL_SCANCODE_NONUSHASH:
            return 43;
        case SDL_SCANCODE_COMMA:
            return 51;
        case SDL_SCANCODE_PERIOD:
            return 52;
        case SDL_SCANCODE_SLASH:
            return 53;
        case SDL_SCANCODE_SPACE:
            return pc_key::scan_space;
        case SDL_SCANCODE_NONUSBACKSLASH:
            return 86;
        case SDL_SCANCODE_KP_DIVIDE:
            return 53;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 55;
        case SDL_SCANCODE_KP_MINUS:
            return 74;
        case SDL_SCANCODE_KP_PLUS:
            return 78;
        case SDL_SCANCODE_KP_7:
            return 71;
        case SDL_SCANCODE_KP_8:
            return 72;
        case SDL_SCANCODE_KP_9:
            return 73;
        case SDL_SCANCODE_KP_4:
            return 75;
        case SDL_SCANCODE_KP_5:
            return 76;
        case SDL_SCANCODE_KP_6:
            return 77;
        case SDL_SCANCODE_KP_1:
            return 79;
        case SDL_SCANCODE_KP_2:
            return 80;
        case SDL_SCANCODE_KP_3:
            return 81;
        case SDL_SCANCODE_KP_0:
            return 82;
        case SDL_SCANCODE_KP_PERIOD:
            return 83;
        default:
            return 0;
    }
}

bool is_keypad(SDL_Scancode s) {
    return s >= SDL_SCANCODE_KP_DIVIDE && s <= SDL_SCANCODE_KP_PERIOD;
}

bool is_modifier(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
        case SDL_SCANCODE_LGUI:
        case SDL_SCANCODE_RGUI:
        case SDL_SCANCODE_MODE:
        case SDL_SCANCODE_CAPSLOCK:
        case SDL_SCANCODE_NUMLOCKCLEAR:
        case SDL_SCANCODE_SCROLLLOCK:
            return true;
        default:
            return false;
    }
}

// Alt with a character key: 0 and the scan code; the top row's digits, - and = have codes of
// their own (Alt+1 is 120 ... Alt+0 is 129, then 130 and 131).
Code alt_character(SDL_Scancode s, std::uint8_t scan) {
    if (is_keypad(s)) return none;  // Alt with keypad digits composed a character code on DOS
    if (s == SDL_SCANCODE_SPACE) return Code{' ', scan};
    if (scan >= 2 && scan <= 13) return extended(static_cast<std::uint8_t>(scan - 2 + 120));
    return extended(scan);
}

// Ctrl with a character key: letters give 1 to 26 (by the letter the layout puts on the key);
// a few other keys give the ASCII control codes; the rest give nothing.
Code ctrl_character(const SDL_Keysym& keysym, std::uint8_t scan) {
    const SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        return Code{static_cast<std::uint8_t>(sym - SDLK_a + 1), scan};
    }
    const SDL_Scancode s = keysym.scancode;
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
        return Code{static_cast<std::uint8_t>(s - SDL_SCANCODE_A + 1), scan};
    }
    switch (s) {
        case SDL_SCANCODE_LEFTBRACKET:
            return Code{27, scan};
        case SDL_SCANCODE_BACKSLASH:
            return Code{28, scan};
        case SDL_SCANCODE_RIGHTBRACKET:
            return Code{29, scan};
        case SDL_SCANCODE_6:
            return Code{30, scan};
        case SDL_SCANCODE_MINUS:
            return Code{31, scan};
        case SDL_SCANCODE_2:
            return extended(3);
        case SDL_SCANCODE_SPACE:
            return Code{' ', scan};
        default:
            return none;
    }
}

// The C key by the letter the layout puts on it, or by its place where the layout has no letters.
bool is_letter_c(const SDL_Keysym& keysym) {
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return keysym.sym == SDLK_c;
    return keysym.scancode == SDL_SCANCODE_C;
}

}  // namespace

void KeyTranslator::feed(const SDL_Event& event, KeyOutput& out) {
    if (event.type == SDL_KEYDOWN) key_down(event.key, out);
    if (event.type == SDL_TEXTINPUT) text(event.text, out);
}

void KeyTranslator::deliver(KeyOutput& out, std::uint8_t code, std::uint8_t scan) {
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.code = code;
    e.scan = scan;
    out.events.push_back(e);
}

void KeyTranslator::key_down(const SDL_KeyboardEvent& key, KeyOutput& out) {
    const SDL_Keysym& keysym = key.keysym;
    SDL_Scancode s = keysym.scancode;
    if (is_modifier(s)) return;  // a Shift or AltGr on the way to a character changes nothing
    // A new key: whatever was held back for text, or waited to be dropped, is over.
    held_scan_.reset();
    drop_next_text_ = false;

    const Uint16 mod = keysym.mod;
    // Right Alt is AltGr, which types characters; some systems add a Ctrl to it.
    const bool altgr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    const bool alt = (mod & KMOD_LALT) != 0 && !altgr;
    const bool ctrl = (mod & KMOD_CTRL) != 0 && !altgr;
    const bool shift = (mod & KMOD_SHIFT) != 0;

    if ((mod & (KMOD_ALT | KMOD_MODE)) != 0 &&
        (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_RETURN2)) {
        out.toggle_fullscreen = key.repeat == 0;  // held down, it switches once
        drop_next_text_ = true;
        return;
    }
    if (ctrl && (s == SDL_SCANCODE_PAUSE || is_letter_c(keysym))) {
        InputEvent e;
        e.kind = InputEvent::Kind::ctrl_break;
        out.events.push_back(e);
        drop_next_text_ = true;
        return;
    }

    if ((mod & KMOD_NUM) == 0) {
        for (const KeypadKey& k : keypad_cursor_keys) {
            if (k.keypad == s) s = k.cursor;
        }
    }
    if (const NamedKey* named = find_named(s)) {
        const Code c = alt ? named->alt : ctrl ? named->ctrl : shift ? named->shift : named->plain;
        if (c.exists) deliver(out, c.code, c.scan);
        drop_next_text_ = alt || ctrl;
        return;
    }

    const std::uint8_t scan = character_key_scan(s);
    if (alt || ctrl) {
        const Code c = scan == 0 ? none
                       : alt     ? alt_character(s, scan)
                                 : ctrl_character(keysym, scan);
        if (c.exists) deliver(out, c.code, c.scan);
        drop_next_text_ = true;
        return;
    }
    // A character key: its code comes with the text SDL sends next, if any (a dead key sends none).
    held_scan_ = scan;
}

void KeyTranslator::text(const SDL_TextInputEvent& text, KeyOutput& out) {
    if (drop_next_text_) {
        drop_next_text_ = false;
        held_scan_.reset();
        return;
    }
    const std::string codes = cp852_.from_utf8(text.text);
    for (const char c : codes) {
        std::uint8_t scan = pc_key::char_scan(c);
        if (held_scan_.value_or(0) != 0) scan = *held_scan_;
        held_scan_.reset();
        deliver(out, static_cast<std::uint8_t>(c), scan);
    }
    held_scan_.reset();
}

}  // namespace pelzak::sdl
