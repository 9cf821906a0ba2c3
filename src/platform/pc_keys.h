// Scan codes of the PC keyboard (set 1), as read_key returns them after a 0, and the codes that
// the BIOS queues for the named keys. Every host maps its keys through these.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelzak::pc_key {

inline constexpr std::uint8_t scan_esc = 1;
inline constexpr std::uint8_t scan_backspace = 14;
inline constexpr std::uint8_t scan_tab = 15;
inline constexpr std::uint8_t scan_enter = 28;
inline constexpr std::uint8_t scan_space = 57;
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

// The scan code of a letter key, a to z (either case); 0 for anything else.
constexpr std::uint8_t letter_scan(char letter) {
    constexpr std::string_view row_q = "qwertyuiop";  // 16 to 25
    constexpr std::string_view row_a = "asdfghjkl";   // 30 to 38
    constexpr std::string_view row_z = "zxcvbnm";     // 44 to 50
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (auto i = row_q.find(letter); i != std::string_view::npos) return 16 + i;
    if (auto i = row_a.find(letter); i != std::string_view::npos) return 30 + i;
    if (auto i = row_z.find(letter); i != std::string_view::npos) return 44 + i;
    return 0;
}

// The scan code of the key that types this ASCII character on a US layout; 0 where unknown.
constexpr std::uint8_t char_scan(char c) {
    if (const std::uint8_t s = letter_scan(c); s != 0) return s;
    if (c >= '1' && c <= '9') return static_cast<std::uint8_t>(2 + (c - '1'));
    constexpr std::string_view keys = "0-=[];'`\\,./ ";
    constexpr std::uint8_t scans[] = {11, 12, 13, 26, 27, 39, 40, 41, 43, 51, 52, 53, 57};
    constexpr std::string_view shifted = ")_+{}:\"~|<>? ";
    if (auto i = keys.find(c); i != std::string_view::npos) return scans[i];
    if (auto i = shifted.find(c); i != std::string_view::npos) return scans[i];
    constexpr std::string_view digits_shifted = "!@#$%^&*(";
    if (auto i = digits_shifted.find(c); i != std::string_view::npos) return 2 + i;
    return 0;
}

}  // namespace pelzak::pc_key
