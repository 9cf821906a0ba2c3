#include "hosts/window/sdl_key_translator.h"

#include <array>
#include <optional>

#include "host_kit/bios_key.h"
#include "host_kit/cp852.h"
#include "host_kit/key_press.h"
#include "host_kit/pc_keys.h"
#include "host_kit/window_keys.h"

namespace pelzak::sdl {

namespace {

using pc_key::Code;
using pc_key::KeyPosition;
using pc_key::PcKey;

// The keys that type no character, by SDL's scan code.
struct SdlScancodeKey {
    SDL_Scancode scancode;
    PcKey key;
};

constexpr std::array named_keys = {
    SdlScancodeKey{SDL_SCANCODE_ESCAPE, PcKey::esc},
    SdlScancodeKey{SDL_SCANCODE_RETURN, PcKey::enter},
    SdlScancodeKey{SDL_SCANCODE_KP_ENTER, PcKey::keypad_enter},
    SdlScancodeKey{SDL_SCANCODE_BACKSPACE, PcKey::backspace},
    SdlScancodeKey{SDL_SCANCODE_TAB, PcKey::tab},
    SdlScancodeKey{SDL_SCANCODE_F1, PcKey::f1},
    SdlScancodeKey{SDL_SCANCODE_F2, PcKey::f2},
    SdlScancodeKey{SDL_SCANCODE_F3, PcKey::f3},
    SdlScancodeKey{SDL_SCANCODE_F4, PcKey::f4},
    SdlScancodeKey{SDL_SCANCODE_F5, PcKey::f5},
    SdlScancodeKey{SDL_SCANCODE_F6, PcKey::f6},
    SdlScancodeKey{SDL_SCANCODE_F7, PcKey::f7},
    SdlScancodeKey{SDL_SCANCODE_F8, PcKey::f8},
    SdlScancodeKey{SDL_SCANCODE_F9, PcKey::f9},
    SdlScancodeKey{SDL_SCANCODE_F10, PcKey::f10},
    SdlScancodeKey{SDL_SCANCODE_F11, PcKey::f11},
    SdlScancodeKey{SDL_SCANCODE_F12, PcKey::f12},
    SdlScancodeKey{SDL_SCANCODE_UP, PcKey::up},
    SdlScancodeKey{SDL_SCANCODE_DOWN, PcKey::down},
    SdlScancodeKey{SDL_SCANCODE_LEFT, PcKey::left},
    SdlScancodeKey{SDL_SCANCODE_RIGHT, PcKey::right},
    SdlScancodeKey{SDL_SCANCODE_HOME, PcKey::home},
    SdlScancodeKey{SDL_SCANCODE_END, PcKey::end},
    SdlScancodeKey{SDL_SCANCODE_PAGEUP, PcKey::pgup},
    SdlScancodeKey{SDL_SCANCODE_PAGEDOWN, PcKey::pgdn},
    SdlScancodeKey{SDL_SCANCODE_INSERT, PcKey::ins},
    SdlScancodeKey{SDL_SCANCODE_DELETE, PcKey::del},
};

// The keypad's cursor keys while Num Lock is off; with Num Lock on they type characters.
constexpr std::array<SdlScancodeKey, 10> keypad_cursor_keys = {{
    {SDL_SCANCODE_KP_8, PcKey::up},
    {SDL_SCANCODE_KP_2, PcKey::down},
    {SDL_SCANCODE_KP_4, PcKey::left},
    {SDL_SCANCODE_KP_6, PcKey::right},
    {SDL_SCANCODE_KP_7, PcKey::home},
    {SDL_SCANCODE_KP_1, PcKey::end},
    {SDL_SCANCODE_KP_9, PcKey::pgup},
    {SDL_SCANCODE_KP_3, PcKey::pgdn},
    {SDL_SCANCODE_KP_0, PcKey::ins},
    {SDL_SCANCODE_KP_PERIOD, PcKey::del},
}};

std::optional<PcKey> find_named(SDL_Scancode scancode, bool num_lock) {
    if (!num_lock) {
        for (const SdlScancodeKey& k : keypad_cursor_keys) {
            if (k.scancode == scancode) return k.key;
        }
    }
    for (const SdlScancodeKey& k : named_keys) {
        if (k.scancode == scancode) return k.key;
    }
    return std::nullopt;
}

// The keys that type characters whose places SDL does not number in a row.
struct SdlScancodePosition {
    SDL_Scancode scancode;
    KeyPosition position;
};

constexpr SdlScancodePosition scattered_positions[] = {
    {SDL_SCANCODE_MINUS, KeyPosition::minus},
    {SDL_SCANCODE_EQUALS, KeyPosition::equal},
    {SDL_SCANCODE_LEFTBRACKET, KeyPosition::bracket_left},
    {SDL_SCANCODE_RIGHTBRACKET, KeyPosition::bracket_right},
    {SDL_SCANCODE_SEMICOLON, KeyPosition::semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyPosition::quote},
    {SDL_SCANCODE_GRAVE, KeyPosition::backquote},
    {SDL_SCANCODE_BACKSLASH, KeyPosition::backslash},
    {SDL_SCANCODE_NONUSHASH, KeyPosition::backslash},
    {SDL_SCANCODE_COMMA, KeyPosition::comma},
    {SDL_SCANCODE_PERIOD, KeyPosition::period},
    {SDL_SCANCODE_SLASH, KeyPosition::slash},
    {SDL_SCANCODE_SPACE, KeyPosition::space},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyPosition::iso_backslash},
    {SDL_SCANCODE_KP_DIVIDE, KeyPosition::keypad_divide},
    {SDL_SCANCODE_KP_MULTIPLY, KeyPosition::keypad_multiply},
    {SDL_SCANCODE_KP_MINUS, KeyPosition::keypad_minus},
    {SDL_SCANCODE_KP_PLUS, KeyPosition::keypad_plus},
};

// SDL_SCANCODE_A to SDL_SCANCODE_Z: the letter at that place, lower case; 0 for any other.
char letter_of_place(SDL_Scancode s) {
    return s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z
               ? static_cast<char>('a' + (s - SDL_SCANCODE_A))
               : 0;
}

// The place of a key that types characters (SDL's scan codes name places on a US keyboard, as
// the PC's do); nullopt where the PC had no such key.
std::optional<KeyPosition> character_key_position(SDL_Scancode s) {
    if (const char letter = letter_of_place(s)) return pc_key::us_key_of(letter);
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0) {
        return pc_key::us_key_of("1234567890"[s - SDL_SCANCODE_1]);
    }
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_PERIOD) {
        return pc_key::keypad_key_of("1234567890."[s - SDL_SCANCODE_KP_1]);
    }
    for (const SdlScancodePosition& k : scattered_positions) {
        if (k.scancode == s) return k.position;
    }
    return std::nullopt;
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

// The letter a to z that the layout puts on the key, or the one at its place where the layout has
// no letters there; 0 for a key with no letter.
char key_letter(const SDL_Keysym& keysym) {
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) return static_cast<char>(keysym.sym);
    return letter_of_place(keysym.scancode);
}

// SDL's key with its modifiers as the PC's key press. Right Alt is AltGr, which types characters
// (some systems add a Ctrl to it): neither Ctrl nor Alt. The key beside Enter on ISO keyboards
// shares the backslash's scan code, but has never given its Ctrl code here.
KeyPress sdl_key_press(const SDL_Keysym& keysym) {
    const Uint16 mod = keysym.mod;
    const SDL_Scancode s = keysym.scancode;
    const bool altgr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;
    KeyPress press;
    press.alt = (mod & KMOD_LALT) != 0 && !altgr;
    press.ctrl = (mod & KMOD_CTRL) != 0 && !altgr;
    press.shift = (mod & KMOD_SHIFT) != 0;
    press.letter = key_letter(keysym);
    press.breaks = s == SDL_SCANCODE_PAUSE || press.letter == 'c';
    press.named = find_named(s, (mod & KMOD_NUM) != 0);
    if (!press.named) press.position = character_key_position(s);
    if (press.ctrl && !press.alt && press.letter == 0 && s == SDL_SCANCODE_NONUSHASH) {
        press.position.reset();
    }
    return press;
}

}  // namespace

void SdlKeyTranslator::feed(const SDL_Event& event, KeyOutput& out) {
    if (event.type == SDL_KEYDOWN) key_down(event.key, out);
    if (event.type == SDL_TEXTINPUT) text(event.text, out);
}

void SdlKeyTranslator::deliver(KeyOutput& out, std::uint8_t code, std::uint8_t scan) {
    out.events.push_back(key_event(code, scan));
}

void SdlKeyTranslator::key_down(const SDL_KeyboardEvent& key, KeyOutput& out) {
    const SDL_Keysym& keysym = key.keysym;
    const SDL_Scancode s = keysym.scancode;
    if (is_modifier(s)) return;  // a Shift or AltGr on the way to a character changes nothing
    // A new key: whatever was held back for text, or waited to be dropped, is over.
    held_scan_.reset();
    drop_next_text_ = false;

    const KeyPress press = sdl_key_press(keysym);
    const Uint16 mod = keysym.mod;
    const bool altgr = (mod & (KMOD_RALT | KMOD_MODE)) != 0;

    // The window's own keys first: what the window takes, the program never sees.
    const bool enter = s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_RETURN2;
    const RuleKey rule_key = s == SDL_SCANCODE_F8    ? RuleKey::f8
                             : s == SDL_SCANCODE_F9  ? RuleKey::f9
                             : s == SDL_SCANCODE_F10 ? RuleKey::f10
                             : s == SDL_SCANCODE_F11 ? RuleKey::f11
                             : s == SDL_SCANCODE_F12 ? RuleKey::f12
                             : enter                 ? RuleKey::enter
                                                     : RuleKey::other;
    const RuleModifiers held{press.shift, press.ctrl, press.alt, altgr, (mod & KMOD_GUI) != 0};
    const WindowKeyAction action = window_key_action(rule_key, held);
    switch (action) {
        case WindowKeyAction::toggle_mute:
        case WindowKeyAction::screenshot:
            if (key.repeat == 0) out.host_key = action;
            drop_next_text_ = true;
            return;
        case WindowKeyAction::volume_down:
        case WindowKeyAction::volume_up:
            out.host_key = action;
            drop_next_text_ = true;
            return;
        case WindowKeyAction::toggle_fullscreen:
            out.toggle_fullscreen = key.repeat == 0;  // held down, it switches once
            drop_next_text_ = true;
            return;
        case WindowKeyAction::typed_enter: {
            KeyPress plain_enter;
            plain_enter.named = PcKey::enter;
            const Code c = bios_key(plain_enter).code;
            deliver(out, c.code, c.scan);
            drop_next_text_ = true;
            return;
        }
        case WindowKeyAction::to_program:
            break;
    }

    const BiosKey bios = bios_key(press);
    switch (bios.kind) {
        case BiosKey::Kind::ctrl_break:
            out.events.push_back(ctrl_break_event());
            drop_next_text_ = true;
            return;
        case BiosKey::Kind::code:
            if (bios.code.exists) deliver(out, bios.code.code, bios.code.scan);
            // An Alt or Ctrl code: the text SDL may send after it is not typed.
            drop_next_text_ = press.alt || press.ctrl;
            return;
        case BiosKey::Kind::typed:
            // A character key: its code comes with the text SDL sends next, if any (a dead key
            // sends none).
            held_scan_ = bios.code.scan;
            return;
    }
}

void SdlKeyTranslator::text(const SDL_TextInputEvent& text, KeyOutput& out) {
    if (drop_next_text_) {
        drop_next_text_ = false;
        held_scan_.reset();
        return;
    }
    for (const char c : cp852::from_utf8(text.text).bytes) {
        const Code typed = typed_character(static_cast<std::uint8_t>(c), held_scan_.value_or(0));
        held_scan_.reset();
        deliver(out, typed.code, typed.scan);
    }
    held_scan_.reset();
}

}  // namespace pelzak::sdl
