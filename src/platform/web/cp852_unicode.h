// Code page 852 against Unicode: what a typed character puts in the key queue, and how the text
// screen's bytes read in the page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelzak::web {

// The code page 852 code of a Unicode character; -1 where the code page lacks it. Control
// characters have none: they come only from keys of their own.
int cp852_code(char32_t character);

// The Unicode character that a code page 852 byte shows.
char32_t cp852_character(std::uint8_t code);

// The one character of a UTF-8 text; -1 when the text is empty, malformed or longer.
char32_t single_utf8_character(std::string_view utf8);

// Code page 852 bytes as UTF-8.
std::string cp852_to_utf8(std::string_view bytes);

}  // namespace pelzak::web
