/*
 * Bytes below 0x80 pass unchanged; above that, a character's index in upper_half plus 0x80 is its
 * byte, so index 0x30 is byte 0xB0. The text functions apply this one character at a time.
 */
#include "host_kit/cp852.h"

#include "host_kit/cp852_upper_half.h"
#include "host_kit/utf8.h"

namespace pelzak::cp852 {

char32_t character(std::uint8_t code) {
    return code < 0x80 ? char32_t{code} : upper_half[code - 0x80];
}

std::optional<std::uint8_t> code(char32_t character) {
    if (character < 0x80) return static_cast<std::uint8_t>(character);
    const std::size_t at = upper_half.find(character);
    if (at == std::u32string_view::npos) return std::nullopt;
    return static_cast<std::uint8_t>(0x80 + at);
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        utf8::append(out, character(static_cast<std::uint8_t>(b)));
    return out;
}

Codes from_utf8(std::string_view utf8) {
    Codes out;
    while (!utf8.empty()) {
        const utf8::Decoded next = utf8::first_character(utf8);
        const std::optional<std::uint8_t> c = code(next.character);
        // Length 0 marks a malformed byte. It is tested along with c, because code() may find a
        // byte for whatever character came with it.
        if (next.length == 0 || !c) out.complete = false;
        if (next.length != 0 && c) out.bytes += static_cast<char>(*c);
        // Skipping one malformed byte keeps the loop moving towards its end.
        utf8.remove_prefix(next.length == 0 ? 1 : next.length);
    }
    return out;
}

}  // namespace pelzak::cp852
