/*
 * Converts between code page 852 and Unicode, and reads a UTF-8 string that holds exactly one
 * character. One table serves both directions: a code less 0x80 indexes it, and the way back
 * searches it in order. Failure is -1 for a code and no_character for a character.
 */
#include "platform/web/cp852_unicode.h"

#include <array>

namespace pelzak::web {

namespace {

// All bits set, 0xFFFFFFFF: above anything the four-byte decoding below can build, so it can't be
// mistaken for a result.
constexpr char32_t no_character = static_cast<char32_t>(-1);

// The upper half of code page 852, 0x80 to 0xFF; the lower half is ASCII.
constexpr std::array<char16_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,  // 80
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,  // 88
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,  // 90
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,  // A0
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,  // B0
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,  // D0
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,  // E0
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,  // E8
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,  // F8
};

// Three bytes are enough here, since the table's entries are 16 bits wide.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Control characters and 0x7F give -1, although cp852_character maps those codes to themselves.
// U+0142 stands at index 8 of the table, so it gives 0x88.
int cp852_code(char32_t character) {
    if (character >= 0x20 && character < 0x7F) return static_cast<int>(character);
    for (std::size_t i = 0; i < upper_half.size(); ++i) {
        if (upper_half[i] == character) return static_cast<int>(0x80 + i);
    }
    return -1;
}

char32_t cp852_character(std::uint8_t code) {
    return code < 0x80 ? char32_t{code} : char32_t{upper_half[code - 0x80]};
}

char32_t single_utf8_character(std::string_view utf8) {
    if (utf8.empty()) return no_character;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        // C0 and C1 are left out because they could only begin overlong forms of characters below
        // 0x80.
        c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return no_character;
    }
    // The string must be that one character and no more: "Enter" begins with a one-byte character
    // but has five bytes, so it is refused, as is a sequence cut short.
    if (utf8.size() != length) return no_character;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[i]);
        if ((next & 0xC0) != 0x80) return no_character;
        // C5 82: the lead leaves 5, and 5 × 64 + 2 is 0x142.
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

std::string cp852_to_utf8(std::string_view bytes) {
    std::string out;
    // The least size the result can have: a byte becomes one to three bytes, so the string may
    // still grow.
    out.reserve(bytes.size());
    for (const char b : bytes)
        append_utf8(out, cp852_character(static_cast<std::uint8_t>(b)));
    return out;
}

}  // namespace pelzak::web
