/*
 * Looks up one key name, or converts a whole text, into code and scan pairs. A name goes through a
 * fixed table, then special cases, then modifier and single-character forms, and the first match
 * wins. Text skips the names: it is converted to code page 852 and becomes one stroke per byte.
 * Both report failure as nullopt, and no state is kept between calls.
 */
#include "hosts/sim/key_names.h"

#include <array>

#include "host_kit/cp852.h"
#include "host_kit/pc_keys.h"

namespace pelzak::sim {

namespace {

using pc_key::PcKey;

// The keys that type no character, by the script's names for them.
struct ScriptKeyName {
    std::string_view name;
    PcKey key;
};

constexpr std::array<ScriptKeyName, 26> named_keys = {{
    {"Enter", PcKey::enter}, {"Esc", PcKey::esc},     {"Backspace", PcKey::backspace},
    {"Tab", PcKey::tab},     {"Up", PcKey::up},       {"Down", PcKey::down},
    {"Left", PcKey::left},   {"Right", PcKey::right}, {"Home", PcKey::home},
    {"End", PcKey::end},     {"PgUp", PcKey::pgup},   {"PgDn", PcKey::pgdn},
    {"Ins", PcKey::ins},     {"Del", PcKey::del},     {"F1", PcKey::f1},
    {"F2", PcKey::f2},       {"F3", PcKey::f3},       {"F4", PcKey::f4},
    {"F5", PcKey::f5},       {"F6", PcKey::f6},       {"F7", PcKey::f7},
    {"F8", PcKey::f8},       {"F9", PcKey::f9},       {"F10", PcKey::f10},
    {"F11", PcKey::f11},     {"F12", PcKey::f12},
}};

KeyStroke stroke_of(pc_key::Code c) {
    return KeyStroke{c.code, c.scan};
}

// "Alt+A" to "Alt+Z" and "Ctrl+A" to "Ctrl+Z": the letter, lower case; 0 for any other name.
char letter_after(std::string_view name, std::string_view modifier) {
    // Exactly one character may follow the modifier: "Alt+F1" has 6 characters, not 5, so it gives
    // 0.
    if (name.size() != modifier.size() + 1 || !name.starts_with(modifier)) return 0;
    const char letter = name.back();
    // Case matters: "Alt+A" gives 'a', but "Alt+a" gives 0 and ends as an unknown name.
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : 0;
}

}  // namespace

std::optional<KeyStroke> key_by_name(std::string_view name) {
    for (const ScriptKeyName& k : named_keys) {
        if (k.name == name) return stroke_of(pc_key::key_code(k.key, pc_key::ShiftState::plain));
    }
    // Space needs its name here, since the single-character case below starts at 33, just past the
    // blank.
    if (name == "Space") return KeyStroke{' ', pc_key::scan_space};
    // Code and scan stay 0; only the flag tells this stroke apart.
    if (name == "Ctrl+Break") return KeyStroke{0, 0, true};
    if (const char letter = letter_after(name, "Alt+")) {
        return stroke_of(pc_key::alt_character(pc_key::us_character_scan(letter), false));
    }
    if (const char letter = letter_after(name, "Ctrl+")) {
        return stroke_of(pc_key::ctrl_character(letter, pc_key::us_character_scan(letter)));
    }
    if (name.size() == 1 && name[0] >= 33 && name[0] <= 126) {
        return KeyStroke{static_cast<std::uint8_t>(name[0]), pc_key::us_character_scan(name[0])};
    }
    return std::nullopt;
}

std::optional<std::vector<KeyStroke>> typed_text(std::string_view utf8) {
    const cp852::Codes codes = cp852::from_utf8(utf8);
    // One unconvertible character rejects the whole text, so no partial typing comes back.
    if (!codes.complete) return std::nullopt;
    std::vector<KeyStroke> keys;
    for (const unsigned char c : codes.bytes) {
        // Codes from 128 up have no scan looked up and carry 0.
        const std::uint8_t scan = c < 128 ? pc_key::us_character_scan(static_cast<char>(c)) : 0;
        keys.push_back(KeyStroke{c, scan});
    }
    return keys;
}

}  // namespace pelzak::sim
