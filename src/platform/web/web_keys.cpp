#include "platform/web/web_keys.h"

#include <array>
#include <cstdint>

#include "platform/pc_keys.h"
#include "platform/web/cp852_unicode.h"

namespace pelzak::web {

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

// A key that types no character, by KeyboardEvent.key (which follows Num Lock on the keypad):
// its codes by shift state.
struct NamedKey {
    std::string_view key;
    Code plain, shift, ctrl, alt;
};

constexpr NamedKey function_key(std::string_view key, std::uint8_t plain, std::uint8_t shift,
                                std::uint8_t ctrl, std::uint8_t alt) {
    return NamedKey{key, extended(plain), extended(shift), extended(ctrl), extended(alt)};
}

constexpr NamedKey cursor_key(std::string_view key, std::uint8_t plain, std::uint8_t ctrl,
                              std::uint8_t alt) {
    return NamedKey{key, extended(plain), extended(plain), extended(ctrl), extended(alt)};
}

using pc_key::scan_backspace;
using pc_key::scan_enter;
using pc_key::scan_esc;
using pc_key::scan_tab;

constexpr std::array named_keys = {
    NamedKey{"Escape", {27, scan_esc}, {27, scan_esc}, {27, scan_esc}, extended(1)},
    NamedKey{"Enter", {13, scan_enter}, {13, scan_enter}, {10, scan_enter}, none},
    NamedKey{"Backspace",
             {8, scan_backspace},
             {8, scan_backspace},
             {127, scan_backspace},
             extended(scan_backspace)},
    NamedKey{"Tab", {9, scan_tab}, extended(scan_tab), extended(148), extended(165)},
    function_key("F1", 59, 84, 94, 104),
    function_key("F2", 60, 85, 95, 105),
    function_key("F3", 61, 86, 96, 106),
    function_key("F4", 62, 87, 97, 107),
    function_key("F5", 63, 88, 98, 108),
    function_key("F6", 64, 89, 99, 109),
    function_key("F7", 65, 90, 100, 110),
    function_key("F8", 66, 91, 101, 111),
    function_key("F9", 67, 92, 102, 112),
    function_key("F10", 68, 93, 103, 113),
    function_key("F11", pc_key::scan_f11, 135, 137, 139),
    function_key("F12", pc_key::scan_f12, 136, 138, 140),
    cursor_key("ArrowUp", pc_key::scan_up, 141, 152),
    cursor_key("ArrowDown", pc_key::scan_down, 145, 160),
    cursor_key("ArrowLeft", pc_key::scan_left, 115, 155),
    cursor_key("ArrowRight", pc_key::scan_right, 116, 157),
    cursor_key("Home", pc_key::scan_home, 119, 151),
    cursor_key("End", pc_key::scan_end, 117, 159),
    cursor_key("PageUp", pc_key::scan_pgup, 132, 153),
    cursor_key("PageDown", pc_key::scan_pgdn, 118, 161),
    cursor_key("Insert", pc_key::scan_ins, 146, 162),
    cursor_key("Delete", pc_key::scan_del, 147, 163),
};

// Keys the program never sees on their own; the page keeps Alt from opening the browser's menu.
constexpr std::array<std::string_view, 10> modifier_keys = {
    "Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock", "NumLock", "ScrollLock", "OS", "Fn",
};

// The PC scan codes of the keys that type characters, by KeyboardEvent.code (places on a US
// keyboard, as the PC's scan codes are).
struct PlaceScan {
    std::string_view code;
    std::uint8_t scan;
};

constexpr std::array place_scans = {
    PlaceScan{"Minus", 12},          PlaceScan{"Equal", 13},        PlaceScan{"BracketLeft", 26},
    PlaceScan{"BracketRight", 27},   PlaceScan{"Semicolon", 39},    PlaceScan{"Quote", 40},
    PlaceScan{"Backquote", 41},      PlaceScan{"Backslash", 43},    PlaceScan{"Comma", 51},
    PlaceScan{"Period", 52},         PlaceScan{"Slash", 53},        PlaceScan{"Space", 57},
    PlaceScan{"IntlBackslash", 86},  PlaceScan{"NumpadDivide", 53}, PlaceScan{"NumpadMultiply", 55},
    PlaceScan{"NumpadSubtract", 74}, PlaceScan{"NumpadAdd", 78},    PlaceScan{"Numpad7", 71},
    PlaceScan{"Numpad8", 72},        PlaceScan{"Numpad9", 73},      PlaceScan{"Numpad4", 75},
    PlaceScan{"Numpad5", 76},        PlaceScan{"Numpad6", 77},      PlaceScan{"Numpad1", 79},
    PlaceScan{"Numpad2", 80},        PlaceScan{"Numpad3", 81},      PlaceScan{"Numpad0", 82},
    PlaceScan{"NumpadDecimal", 83},
};

bool is_numpad(std::string_view code) {
    return code.starts_with("Numpad");
}

// "KeyA" to "KeyZ": the letter, lower case; 0 for any other place.
char letter_of_place(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return static_cast<char>(code[3] - 'A' + 'a');
    }
    return 0;
}

std::uint8_t place_scan(std::string_view code) {
    if (const char letter = letter_of_place(code)) return pc_key::letter_scan(letter);
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        return code[5] == '0' ? 11 : static_cast<std::uint8_t>(2 + (code[5] - '1'));
    }
    for (const PlaceScan& p : place_scans) {
        if (p.code == code) return p.scan;
    }
    return 0;
}

const NamedKey* find_named(std::string_view key) {
    for (const NamedKey& k : named_keys) {
        if (k.key == key) return &k;
    }
    return nullptr;
}

// Alt with a character key: 0 and the scan code; the top row's digits, - and = have codes of
// their own (Alt+1 is 120 ... Alt+0 is 129, then 130 and 131).
Code alt_character(std::string_view code, std::uint8_t scan) {
    if (is_numpad(code)) return none;  // Alt with keypad digits composed a character on DOS
    if (code == "Space") return Code{' ', scan};
    if (scan >= 2 && scan <= 13) return extended(static_cast<std::uint8_t>(scan - 2 + 120));
    return extended(scan);
}

// Ctrl with a character key: letters give 1 to 26, by the letter the layout puts on the key (or
// by its place where the layout has no Latin letter there); a few other keys give the ASCII
// control codes; the rest give nothing.
Code ctrl_character(const BrowserKey& key, std::uint8_t scan) {
    char letter = 0;
    if (key.key.size() == 1) {
        const char c = key.key[0];
        if (c >= 'a' && c <= 'z') letter = c;
        if (c >= 'A' && c <= 'Z') letter = static_cast<char>(c - 'A' + 'a');
    }
    if (letter == 0) letter = letter_of_place(key.code);
    if (letter != 0) return Code{static_cast<std::uint8_t>(letter - 'a' + 1), scan};
    const std::string_view c = key.code;
    if (c == "BracketLeft") return Code{27, scan};
    if (c == "Backslash") return Code{28, scan};
    if (c == "BracketRight") return Code{29, scan};
    if (c == "Digit6") return Code{30, scan};
    if (c == "Minus") return Code{31, scan};
    if (c == "Digit2") return extended(3);
    if (c == "Space") return Code{' ', scan};
    return none;
}

KeyOutcome queued(Code c) {
    KeyOutcome out;
    out.taken = true;
    if (!c.exists) return out;
    InputEvent e;
    e.kind = InputEvent::Kind::key;
    e.code = c.code;
    e.scan = c.scan;
    out.event = e;
    return out;
}

}  // namespace

KeyOutcome KeyTranslator::key_down(const BrowserKey& key) {
    if (key.key == "AltGraph" || key.code == "AltRight") alt_graph_held_ = true;
    for (const std::string_view m : modifier_keys) {
        if (key.key == m) return KeyOutcome{std::nullopt, m == "Alt"};
    }
    // The system's shortcuts (the Windows or Command key) stay the browser's.
    if (key.meta) return KeyOutcome{};

    // AltGr types characters: on some systems it comes as Ctrl and Alt together.
    const bool alt_graph = alt_graph_held_ || (key.ctrl && key.alt);
    const bool alt = key.alt && !alt_graph;
    const bool ctrl = key.ctrl && !alt_graph;

    // Ctrl+Break, and Ctrl+C as the window's host takes it too.
    const bool letter_c =
        key.key == "c" || key.key == "C" || (key.key.size() != 1 && key.code == "KeyC");
    if (ctrl && (key.code == "Pause" || key.key == "Cancel" || letter_c)) {
        KeyOutcome out;
        out.taken = true;
        InputEvent e;
        e.kind = InputEvent::Kind::ctrl_break;
        out.event = e;
        return out;
    }
    if (const NamedKey* named = find_named(key.key)) {
        Code c = alt ? named->alt : ctrl ? named->ctrl : key.shift ? named->shift : named->plain;
        if (alt && key.key == "Enter" && key.code == "NumpadEnter") c = extended(166);
        return queued(c);
    }

    const char32_t character = single_utf8_character(key.key);
    if (character == static_cast<char32_t>(-1)) return KeyOutcome{};  // "Dead", "Unidentified"
    std::uint8_t scan = place_scan(key.code);
    if (alt || ctrl) {
        if (scan == 0) return queued(none);
        return queued(alt ? alt_character(key.code, scan) : ctrl_character(key, scan));
    }
    const int code = cp852_code(character);
    if (code < 0) return queued(none);  // a character that code page 852 lacks
    if (scan == 0 && code < 0x80) scan = pc_key::char_scan(static_cast<char>(code));
    return queued(Code{static_cast<std::uint8_t>(code), scan});
}

void KeyTranslator::key_up(const BrowserKey& key) {
    if (key.key == "AltGraph" || key.code == "AltRight") alt_graph_held_ = false;
}

}  // namespace pelzak::web
