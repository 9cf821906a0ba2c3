#include "hosts/page/browser_key_translator.h"

#include <array>
#include <cstdint>
#include <optional>

#include "host_kit/bios_key.h"
#include "host_kit/cp852.h"
#include "host_kit/key_press.h"
#include "host_kit/pc_keys.h"
#include "host_kit/utf8.h"
#include "host_kit/window_keys.h"

namespace pelzak::web {

namespace {

using pc_key::Code;
using pc_key::KeyPosition;
using pc_key::PcKey;

// The keys that type no character, by KeyboardEvent.key (which follows Num Lock on the keypad).
struct BrowserKeyName {
    std::string_view key;
    PcKey pc_key;
};

constexpr std::array named_keys = {
    BrowserKeyName{"Escape", PcKey::esc},
    BrowserKeyName{"Enter", PcKey::enter},
    BrowserKeyName{"Backspace", PcKey::backspace},
    BrowserKeyName{"Tab", PcKey::tab},
    BrowserKeyName{"F1", PcKey::f1},
    BrowserKeyName{"F2", PcKey::f2},
    BrowserKeyName{"F3", PcKey::f3},
    BrowserKeyName{"F4", PcKey::f4},
    BrowserKeyName{"F5", PcKey::f5},
    BrowserKeyName{"F6", PcKey::f6},
    BrowserKeyName{"F7", PcKey::f7},
    BrowserKeyName{"F8", PcKey::f8},
    BrowserKeyName{"F9", PcKey::f9},
    BrowserKeyName{"F10", PcKey::f10},
    BrowserKeyName{"F11", PcKey::f11},
    BrowserKeyName{"F12", PcKey::f12},
    BrowserKeyName{"ArrowUp", PcKey::up},
    BrowserKeyName{"ArrowDown", PcKey::down},
    BrowserKeyName{"ArrowLeft", PcKey::left},
    BrowserKeyName{"ArrowRight", PcKey::right},
    BrowserKeyName{"Home", PcKey::home},
    BrowserKeyName{"End", PcKey::end},
    BrowserKeyName{"PageUp", PcKey::pgup},
    BrowserKeyName{"PageDown", PcKey::pgdn},
    BrowserKeyName{"Insert", PcKey::ins},
    BrowserKeyName{"Delete", PcKey::del},
};

// Keys the program never sees on their own; the page keeps Alt from opening the browser's menu.
constexpr std::array<std::string_view, 10> modifier_keys = {
    "Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "OS", "Fn",
};

// The keys that type characters whose KeyboardEvent.code names no digit or letter.
struct BrowserCodePosition {
    std::string_view code;
    KeyPosition position;
};

constexpr BrowserCodePosition scattered_positions[] = {
    {"Minus", KeyPosition::minus},
    {"Equal", KeyPosition::equal},
    {"BracketLeft", KeyPosition::bracket_left},
    {"BracketRight", KeyPosition::bracket_right},
    {"Semicolon", KeyPosition::semicolon},
    {"Quote", KeyPosition::quote},
    {"Backquote", KeyPosition::backquote},
    {"Backslash", KeyPosition::backslash},
    {"Comma", KeyPosition::comma},
    {"Period", KeyPosition::period},
    {"Slash", KeyPosition::slash},
    {"Space", KeyPosition::space},
    {"IntlBackslash", KeyPosition::iso_backslash},
    {"NumpadDivide", KeyPosition::keypad_divide},
    {"NumpadMultiply", KeyPosition::keypad_multiply},
    {"NumpadSubtract", KeyPosition::keypad_minus},
    {"NumpadAdd", KeyPosition::keypad_plus},
    {"NumpadDecimal", KeyPosition::keypad_period},
};

// "KeyA" to "KeyZ": the letter, lower case; 0 for any other place.
char letter_of_place(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<char>(code[3] - 'A' + 'a');
    }
    return 0;
}

// The digit of "Digit0" to "Digit9" and of "Numpad0" to "Numpad9" after its prefix; 0 for none.
char digit_after(std::string_view code, std::string_view prefix) {
    if (code.size() != prefix.size() + 1 || !code.starts_with(prefix)) return 0;
    const char digit = code.back();
    return digit >= '0' && digit <= '9' ? digit : 0;
}

// The place of a key that types characters, by KeyboardEvent.code (places on a US keyboard, as
// the PC's scan codes are); nullopt where the PC had no such key.
std::optional<KeyPosition> character_key_position(std::string_view code) {
    if (const char letter = letter_of_place(code)) return pc_key::us_key_of(letter);
    if (const char digit = digit_after(code, "Digit")) return pc_key::us_key_of(digit);
    if (const char digit = digit_after(code, "Numpad")) return pc_key::keypad_key_of(digit);
    for (const BrowserCodePosition& p : scattered_positions) {
        if (p.code == code) return p.position;
    }
    return std::nullopt;
}

// The browser names both Enter keys "Enter"; the place tells the keypad's.
std::optional<PcKey> find_named(const BrowserKey& key) {
    if (key.key == "Enter" && key.code == "NumpadEnter") return PcKey::keypad_enter;
    for (const BrowserKeyName& k : named_keys) {
        if (k.key == key.key) return k.pc_key;
    }
    return std::nullopt;
}

// The letter a to z that the layout puts on the key, or the one at its place where the layout
// has no Latin letter there; 0 for a key with no letter.
char key_letter(const BrowserKey& key) {
    if (key.key.size() == 1) {
        const char c = key.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    return letter_of_place(key.code);
}

// The right Alt key, or the key the layout names AltGraph: AltGr where the layout types with it.
bool is_alt_graph(const BrowserKey& key) {
    return key.key == "AltGraph" || key.code == "AltRight";
}

// The keys the window's rule looks at: F8 to F12, and the main Enter (not the keypad's).
RuleKey rule_key(const BrowserKey& key) {
    if (key.key == "F8") return RuleKey::f8;
    if (key.key == "F9") return RuleKey::f9;
    if (key.key == "F10") return RuleKey::f10;
    if (key.key == "F11") return RuleKey::f11;
    if (key.key == "F12") return RuleKey::f12;
    if (key.key == "Enter" && key.code != "NumpadEnter") return RuleKey::enter;
    return RuleKey::other;
}

KeyOutcome queued(Code c) {
    KeyOutcome out;
    out.taken = true;
    if (c.exists) out.event = key_event(c.code, c.scan);
    return out;
}

// The browser's key with its modifiers as the PC's key press. AltGr types characters: on some
// systems it comes as Ctrl and Alt together; it is neither Ctrl nor Alt.
KeyPress browser_key_press(const BrowserKey& key, bool alt_graph_held) {
    const bool alt_graph = alt_graph_held || (key.ctrl && key.alt);
    KeyPress press;
    press.alt = key.alt && !alt_graph;
    press.ctrl = key.ctrl && !alt_graph;
    press.shift = key.shift;
    press.letter = key_letter(key);
    // Ctrl+Break, and Ctrl+C as the window's host takes it too.
    const bool letter_c =
        key.key == "c" || key.key == "C" || (key.key.size() != 1 && key.code == "KeyC");
    press.breaks = key.code == "Pause" || key.key == "Cancel" || letter_c;
    press.named = find_named(key);
    if (!press.named) press.position = character_key_position(key.code);
    return press;
}

}  // namespace

KeyOutcome BrowserKeyTranslator::key_down(const BrowserKey& key) {
    // An input method's keys are its own; what it makes arrives as text.
    if (key.composing) return KeyOutcome{};
    if (is_alt_graph(key)) alt_graph_held_ = true;
    for (const std::string_view m : modifier_keys) {
        if (key.key == m) return KeyOutcome{std::nullopt, m == "Alt"};
    }

    // The window's own keys, by the rule every host follows; AltGr held with a Ctrl (as some
    // systems send it) is AltGr alone.
    const bool alt_graph_key = alt_graph_held_;
    const RuleModifiers held{.shift = key.shift,
                             .ctrl = key.ctrl && !alt_graph_key,
                             .alt = key.alt && !alt_graph_key,
                             .altgr = alt_graph_key,
                             .logo = key.meta};
    const WindowKeyAction action = window_key_action(rule_key(key), held);
    switch (action) {
        case WindowKeyAction::toggle_mute:
        case WindowKeyAction::screenshot:
        case WindowKeyAction::volume_down:
        case WindowKeyAction::volume_up: {
            KeyOutcome out;
            out.taken = true;  // F12 would open the browser's tools
            const bool steps =
                action == WindowKeyAction::volume_down || action == WindowKeyAction::volume_up;
            if (steps || !key.repeat) out.host_key = action;
            return out;
        }
        case WindowKeyAction::toggle_fullscreen: {
            KeyOutcome out;
            out.taken = true;
            out.toggle_fullscreen = !key.repeat;  // held down, it switches once
            return out;
        }
        case WindowKeyAction::typed_enter: {
            KeyPress plain_enter;
            plain_enter.named = PcKey::enter;
            return queued(bios_key(plain_enter).code);
        }
        case WindowKeyAction::to_program:
            break;
    }

    // The system's shortcuts (the Windows or Command key) stay the browser's.
    if (key.meta) return KeyOutcome{};

    const KeyPress press = browser_key_press(key, alt_graph_held_);
    const BiosKey bios = bios_key(press);
    if (bios.kind == BiosKey::Kind::ctrl_break) return KeyOutcome{ctrl_break_event(), true};
    if (press.named) return queued(bios.code);
    const utf8::Decoded character = utf8::first_character(key.key);
    if (character.length == 0 || character.length != key.key.size()) {
        return KeyOutcome{};  // "Dead", "Unidentified"
    }
    if (bios.kind == BiosKey::Kind::typed) {
        return character_key(character.character, bios.code.scan);
    }
    return queued(bios.code);
}

KeyOutcome BrowserKeyTranslator::character_key(char32_t character, std::uint8_t scan) {
    // Control characters come only from keys of their own.
    const bool control = character < 0x20 || character == 0x7F;
    const std::optional<std::uint8_t> code = control ? std::nullopt : cp852::code(character);
    if (!code) return queued(pc_key::none);  // a character that code page 852 lacks
    return queued(typed_character(*code, scan));
}

void BrowserKeyTranslator::key_up(const BrowserKey& key) {
    if (is_alt_graph(key)) alt_graph_held_ = false;
}

}  // namespace pelzak::web
