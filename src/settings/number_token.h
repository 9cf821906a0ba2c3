// The number tokens of the settings file: "+" or "-", then decimal digits or "$" and
// hexadecimal ones.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelzak {

// Reads a whole non-empty token into value: decimal digits whose value fits a 32-bit signed
// integer, or "$" and hexadecimal digits whose value fits in 32 bits, either behind an optional
// sign. Returns 0, or error 106 for any other token.
int parse_number_token(std::string_view token, std::int32_t& value);

}  // namespace pelzak
