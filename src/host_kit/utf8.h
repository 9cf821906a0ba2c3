// UTF-8, the text the hosts exchange with their systems: one character read from its start, one
// written at the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelzak::utf8 {

struct Decoded {
    char32_t character = 0;
    std::size_t length = 0;  // the bytes it took; 0: the text is empty or starts malformed
};

// The character that the text starts with. Malformed: a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a value beyond U+10FFFF, as iconv refuses them too.
Decoded first_character(std::string_view text);

void append(std::string& out, char32_t character);

}  // namespace pelzak::utf8
