// The script's key names and typed text, as the keys that the PC would queue for them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelzak::sim {

struct KeyStroke {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool ctrl_break = false;
};

std::optional<KeyStroke> key_by_name(std::string_view name);

// UTF-8 text as code page 852 keys; nullopt when a character has no code page 852 code or the
// text is not valid UTF-8.
std::optional<std::vector<KeyStroke>> typed_text(std::string_view utf8);

}  // namespace pelzak::sim
