/*
 * Checks players' names and escapes text for HTML. A name is split into characters in one pass,
 * which stops at the first bad one, and is then trimmed, counted and joined again from its
 * original bytes. Length is counted in code points, so a letter of two bytes counts once.
 */
#include "player_name.h"

#include <vector>

#include "host_kit/utf8.h"

namespace pelzak::hall {
namespace {

bool is_space(char32_t c) {
    return c == U' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Tab and newline fall here and not under is_space, so they are refused even at the ends of a
// name, where a space would be trimmed.
bool is_control(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C || c == 0xFEFF;
}

}  // namespace

std::variant<std::string, NameProblem> check_player_name(std::string_view text) {
    // Long texts are refused before they are read through.
    if (text.size() > name_max_characters * 4 + 64) {
        return NameProblem{"The name is longer than 24 characters."};
    }
    // The bytes are views into the caller's text, valid until the name is put together below.
    struct Character {
        char32_t code;
        std::string_view bytes;
    };
    std::vector<Character> characters;
    while (!text.empty()) {
        const utf8::Decoded decoded = utf8::first_character(text);
        // A length of 0 marks bytes that do not decode; going on would never shorten the text.
        if (decoded.length == 0) return NameProblem{"The name is not UTF-8 text."};
        if (is_control(decoded.character)) {
            return NameProblem{"The name holds a control character."};
        }
        characters.push_back({decoded.character, text.substr(0, decoded.length)});
        text.remove_prefix(decoded.length);
    }
    // Trims by moving two bounds: two spaces, "Jan Kos" and one space give first 2 and last 9, so
    // 7 characters, with the inner space kept. In a text of spaces alone the bounds meet, and the
    // name counts as empty.
    std::size_t first = 0;
    std::size_t last = characters.size();
    while (first < last && is_space(characters[first].code))
        ++first;
    while (last > first && is_space(characters[last - 1].code))
        --last;
    if (first == last) return NameProblem{"The name is empty."};
    if (last - first > name_max_characters) {
        return NameProblem{"The name is longer than 24 characters."};
    }
    std::string name;
    for (std::size_t i = first; i < last; ++i)
        name += characters[i].bytes;
    return name;
}

// Each input character is looked at once, so the & of a reference just written is not escaped
// again. Bytes of longer UTF-8 characters match no case and pass unchanged.
std::string html_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace pelzak::hall
