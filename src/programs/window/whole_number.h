// A whole number written in decimal and nothing else, within a range: what the command line and
// the window's config file accept for their numbers.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace pelzak::sdl {

inline std::optional<int> whole_number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace pelzak::sdl
