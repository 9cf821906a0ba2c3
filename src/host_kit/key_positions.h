// The keys that type characters, by their place on the PC keyboard, and the scan code (set 1)
// of each. A host maps its own names of key places onto these; the places are named after what
// a US layout prints on them, as the PC's scan codes and the hosts' own key places are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pelzak::pc_key {

// Each row of the keyboard in the order of its scan codes, laid out as the keyboard is.
// clang-format off
enum class KeyPosition : std::uint8_t {
    digit_1, digit_2, digit_3, digit_4, digit_5, digit_6, digit_7, digit_8, digit_9, digit_0,
    minus, equal,
    q, w, e, r, t, y, u, i, o, p, bracket_left, bracket_right,
    a, s, d, f, g, h, j, k, l, semicolon, quote, backquote,
    backslash, z, x, c, v, b, n, m, comma, period, slash,
    space,
    iso_backslash,  // beside the left Shift, on keyboards that have it
    keypad_divide,
    keypad_multiply,
    keypad_7, keypad_8, keypad_9, keypad_minus, keypad_4, keypad_5, keypad_6, keypad_plus,
    keypad_1, keypad_2, keypad_3, keypad_0, keypad_period,
};
// clang-format on

namespace detail {

// Keys side by side whose scan codes count up from the first one's.
struct KeyRun {
    KeyPosition first;
    std::uint8_t first_scan;
    std::string_view plain;    // what each key types on a US layout
    std::string_view shifted;  // and with Shift
    bool keypad;
};

inline constexpr std::array<KeyRun, 9> key_runs = {{
    {KeyPosition::digit_1, 2, "1234567890-=", "!@#$%^&*()_+", false},
    {KeyPosition::q, 16, "qwertyuiop[]", "QWERTYUIOP{}", false},
    {KeyPosition::a, 30, "asdfghjkl;'`", "ASDFGHJKL:\"~", false},
    {KeyPosition::backslash, 43, "\\zxcvbnm,./", "|ZXCVBNM<>?", false},
    {KeyPosition::space, 57, " ", " ", false},
    {KeyPosition::iso_backslash, 86, "\\", "|", false},  // as a UK layout has it; US has no key
    {KeyPosition::keypad_divide, 53, "/", "/", true},    // the PC sends it after an E0
    {KeyPosition::keypad_multiply, 55, "*", "*", true},
    {KeyPosition::keypad_7, 71, "789-456+1230.", "789-456+1230.", true},
}};

constexpr const KeyRun& run_of(KeyPosition key) {
    const auto k = static_cast<std::size_t>(key);
    for (const KeyRun& run : key_runs) {
        const auto first = static_cast<std::size_t>(run.first);
        if (k >= first && k < first + run.plain.size()) return run;
    }
    return key_runs[0];  // every position is in a run
}

constexpr std::optional<KeyPosition> find_key(char c, bool keypad) {
    for (const KeyRun& run : key_runs) {
        if (run.keypad != keypad) continue;
        std::size_t at = run.plain.find(c);
        if (at == std::string_view::npos) at = run.shifted.find(c);
        if (at != std::string_view::npos) {
            return static_cast<KeyPosition>(static_cast<std::size_t>(run.first) + at);
        }
    }
    return std::nullopt;
}

}  // namespace detail

constexpr std::uint8_t scan_of(KeyPosition key) {
    const detail::KeyRun& run = detail::run_of(key);
    return static_cast<std::uint8_t>(run.first_scan + static_cast<int>(key) -
                                     static_cast<int>(run.first));
}

constexpr bool on_keypad(KeyPosition key) {
    return detail::run_of(key).keypad;
}

// The key of the main block that types this character on a US layout, with Shift or without
// (a letter in either case); nullopt for a character no key types.
constexpr std::optional<KeyPosition> us_key_of(char c) {
    return detail::find_key(c, false);
}

// The keypad's key that carries this character: a digit, '.', '/', '*', '-' or '+'.
constexpr std::optional<KeyPosition> keypad_key_of(char c) {
    return detail::find_key(c, true);
}

// The scan code of the key that types this ASCII character on a US layout; 0 where none does.
constexpr std::uint8_t us_character_scan(char c) {
    const std::optional<KeyPosition> key = us_key_of(c);
    return key ? scan_of(*key) : 0;
}

}  // namespace pelzak::pc_key
