// Code page 852, the PC's Central European character set, against Unicode: what a character
// typed in a host puts in the key queue, and how the text screen's bytes read outside the PC.
// Bytes 0x00 to 0x7F are ASCII, control codes included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelzak::cp852 {

// The Unicode character that a code page 852 byte stands for.
char32_t character(std::uint8_t code);

// The code page 852 byte of a Unicode character; nullopt where the code page lacks it.
std::optional<std::uint8_t> code(char32_t character);

// Code page 852 bytes as UTF-8.
std::string to_utf8(std::string_view bytes);

struct Codes {
    std::string bytes;     // one code page 852 byte per character
    bool complete = true;  // false: something was left out
};

// UTF-8 text as code page 852 bytes. A character the code page lacks and a malformed byte are
// left out, the rest kept.
Codes from_utf8(std::string_view utf8);

}  // namespace pelzak::cp852
