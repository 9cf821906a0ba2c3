// A player's name as the hall takes it: UTF-8, trimmed of spaces at both ends, 1 to 24
// characters, with no control characters (nor the ones that turn the direction of text).
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace pelzak::hall {

inline constexpr std::size_t name_max_characters = 24;

struct NameProblem {
    std::string message;
};

// The trimmed name, or why it is refused.
std::variant<std::string, NameProblem> check_player_name(std::string_view text);

// The text with &, <, >, " and ' written as HTML's character references.
std::string html_escaped(std::string_view text);

}  // namespace pelzak::hall
