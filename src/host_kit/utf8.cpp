/*
 * Converts between characters and UTF-8 bytes: reading takes the length and the top bits from the
 * first byte and six more bits from each byte after it, and writing splits a character the same
 * way.
 */
#include "host_kit/utf8.h"

namespace pelzak::utf8 {

namespace {

struct Lead {
    std::size_t length;
    char32_t bits;
    char32_t least;  // the smallest character that needs this length
};

// What a first byte says; length 0 for a byte that starts no character.
Lead lead_of(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0};
    // 0xC0 and 0xC1 pass here although they begin only overlong forms; first_character refuses
    // those by least: C0 80 gives 0, below 0x80.
    if (byte >= 0xC0 && byte < 0xE0) return {2, byte & 0x1Fu, 0x80};
    if (byte >= 0xE0 && byte < 0xF0) return {3, byte & 0x0Fu, 0x800};
    if (byte >= 0xF0 && byte < 0xF8) return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
}

}  // namespace

Decoded first_character(std::string_view text) {
    if (text.empty()) return {};
    const Lead lead = lead_of(static_cast<unsigned char>(text[0]));
    // Comes before the loop so that text[i] stays inside a text that ends in mid-sequence.
    if (lead.length == 0 || text.size() < lead.length) return {};
    char32_t c = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return {};
        c = (c << 6) | (next & 0x3Fu);
    }
    if (c < lead.least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
    return {c, lead.length};
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // For U+0142, 0x142 >> 6 is 5 and the low six bits are 2, which gives C5 82.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace pelzak::utf8
