/*
 * Turns key names and UTF-8 text into KeyStroke values, a character code paired with a scan code.
 * A name is tried against the fixed table first, then as Ctrl+Break, a function key, Alt or Ctrl
 * with a capital letter, and last as one printable ASCII character; a name that fits none gives
 * nullopt. Text goes through code page 852 instead, one keystroke for each byte, and is refused
 * whole when the conversion is incomplete.
 */
#include "platform/sim/key_names.h"

#include <array>

#include "platform/cp852.h"
#include "platform/pc_keys.h"

namespace pelzak::sim {

namespace {

struct ScriptKeyName {
    std::string_view name;
    KeyStroke stroke;
};

constexpr std::array<ScriptKeyName, 15> named_keys = {{
    {"Enter", {13, pc_key::scan_enter}},
    {"Esc", {27, pc_key::scan_esc}},
    {"Backspace", {8, pc_key::scan_backspace}},
    {"Tab", {9, pc_key::scan_tab}},
    {"Space", {32, pc_key::scan_space}},
    {"Up", {0, pc_key::scan_up}},
    {"Down", {0, pc_key::scan_down}},
    {"Left", {0, pc_key::scan_left}},
    {"Right", {0, pc_key::scan_right}},
    {"Home", {0, pc_key::scan_home}},
    {"End", {0, pc_key::scan_end}},
    {"PgUp", {0, pc_key::scan_pgup}},
    {"PgDn", {0, pc_key::scan_pgdn}},
    {"Ins", {0, pc_key::scan_ins}},
    {"Del", {0, pc_key::scan_del}},
}};

// F1 to F12 as 1 to 12; 0 for any other name, however many digits it has.
int function_key_number(std::string_view name) {
    // The length limit keeps n at 99 or less, and refusing a leading zero leaves one spelling for
    // each key: F01 is not F1.
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return 0;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= 12 ? n : 0;
}

}  // namespace

std::optional<KeyStroke> key_by_name(std::string_view name) {
    for (const ScriptKeyName& k : named_keys) {
        if (k.name == name) return k.stroke;
    }
    if (name == "Ctrl+Break") return KeyStroke{0, 0, true};
    if (const int n = function_key_number(name); n != 0) {
        // F1 to F10 are counted on from scan_f1, so F3 is scan_f1 + 2; F11 and F12 have constants
        // of their own.
        if (n <= 10) return KeyStroke{0, static_cast<std::uint8_t>(pc_key::scan_f1 + n - 1)};
        return KeyStroke{0, n == 11 ? pc_key::scan_f11 : pc_key::scan_f12};
    }
    if (name.size() == 5 && name.substr(0, 4) == "Alt+" && name[4] >= 'A' && name[4] <= 'Z') {
        return KeyStroke{0, pc_key::us_character_scan(name[4])};
    }
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl+" && name[5] >= 'A' && name[5] <= 'Z') {
        // Ctrl+A gives code 1 and Ctrl+Z gives 26.
        return KeyStroke{static_cast<std::uint8_t>(name[5] - 'A' + 1),
                         pc_key::us_character_scan(name[5])};
    }
    // Starts at 33, so a space must be written as Space.
    if (name.size() == 1 && name[0] >= 33 && name[0] <= 126) {
        return KeyStroke{static_cast<std::uint8_t>(name[0]), pc_key::us_character_scan(name[0])};
    }
    return std::nullopt;
}

std::optional<std::vector<KeyStroke>> typed_text(std::string_view utf8) {
    const cp852::Codes codes = cp852::from_utf8(utf8);
    if (!codes.complete) return std::nullopt;
    std::vector<KeyStroke> keys;
    for (const unsigned char c : codes.bytes) {
        const std::uint8_t scan = c < 128 ? pc_key::us_character_scan(static_cast<char>(c)) : 0;
        keys.push_back(KeyStroke{c, scan});
    }
    return keys;
}

}  // namespace pelzak::sim
