#include "settings/number_token.h"

#include "pc/dos_file.h"

namespace pelzak {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int parse_number_token(std::string_view token, std::int32_t& value) {
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    const bool hexadecimal = !token.empty() && token.front() == '$';
    if (hexadecimal) token.remove_prefix(1);
    if (token.empty()) return dos_error::invalid_numeric_format;

    // The magnitude stops growing as soon as it is out of range, so it never overflows.
    const std::int64_t limit = hexadecimal ? 0xFFFFFFFFLL : 0x80000000LL;
    std::int64_t magnitude = 0;
    for (const char c : token) {
        const int digit = hexadecimal ? hex_digit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) return dos_error::invalid_numeric_format;
        magnitude = magnitude * (hexadecimal ? 16 : 10) + digit;
        if (magnitude > limit) return dos_error::invalid_numeric_format;
    }

    if (hexadecimal) {
        // Hexadecimal is a 32-bit pattern: "$FFFFFFFF" is -1, and a sign negates the pattern.
        const auto bits = static_cast<std::uint32_t>(magnitude);
        value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
        return dos_error::none;
    }
    const std::int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value > INT32_MAX) return dos_error::invalid_numeric_format;
    value = static_cast<std::int32_t>(signed_value);
    return dos_error::none;
}

}  // namespace pelzak
