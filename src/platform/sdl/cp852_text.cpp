#include "platform/sdl/cp852_text.h"

namespace pelzak::sdl {

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

// The length of the UTF-8 sequence that starts with this byte; 0 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

Cp852Text::Cp852Text() : converter_(iconv_open("CP852", "UTF-8")) {}

Cp852Text::~Cp852Text() {
    if (converter_ != no_converter) iconv_close(converter_);
}

bool Cp852Text::convert_one(std::string_view character, std::uint8_t& code) {
    if (character.size() == 1) {
        // ASCII is the same in code page 852; this also serves where iconv lacks the code page.
        code = static_cast<std::uint8_t>(character[0]);
        return true;
    }
    if (converter_ == no_converter) return false;
    char in[4];
    character.copy(in, character.size());
    char* in_next = in;
    std::size_t in_left = character.size();
    char out[8];
    char* out_next = out;
    std::size_t out_left = sizeof out;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // a fresh state for each character
    const std::size_t done = iconv(converter_, &in_next, &in_left, &out_next, &out_left);
    if (done == static_cast<std::size_t>(-1) || in_left != 0 || out_next - out != 1) return false;
    code = static_cast<std::uint8_t>(out[0]);
    return true;
}

std::string Cp852Text::from_utf8(std::string_view utf8) {
    std::string codes;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t length = sequence_length(static_cast<unsigned char>(utf8[i]));
        if (length == 0 || i + length > utf8.size()) {
            ++i;  // a stray byte: skip it and look for the next character
            continue;
        }
        bool well_formed = true;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) well_formed = false;
        }
        if (!well_formed) {
            ++i;
            continue;
        }
        std::uint8_t code = 0;
        if (convert_one(utf8.substr(i, length), code)) codes += static_cast<char>(code);
        i += length;
    }
    return codes;
}

}  // namespace pelzak::sdl
