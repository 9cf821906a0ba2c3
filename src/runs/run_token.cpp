/*
 * Reads a run token's text into its fields and writes it back. Parsing splits at the dots and then
 * checks the form of each field, without checking the signature. Numbers are accepted only in the
 * form std::to_string gives, so a parsed token formats to exactly the text it came from.
 */
#include "runs/run_token.h"

#include <charconv>
#include <vector>

namespace pelzak {
namespace {

constexpr std::int64_t day_cs = 24LL * 60 * 60 * 100;

// Empty fields are kept, so "a..b" gives three fields and an empty text gives one.
std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t dot = text.find('.');
        fields.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) return fields;
        text.remove_prefix(dot + 1);
    }
}

// Decimal digits only, no sign, no leading zero but for 0 itself, within [0, limit].
std::optional<std::int64_t> number(std::string_view field, std::int64_t limit) {
    // Eighteen digits fit in 63 bits, so from_chars below cannot overflow and its result needs no
    // check.
    if (field.empty() || field.size() > 18) return std::nullopt;
    // "007" would be written back as "7", and the signed text would no longer be the one that was
    // signed.
    if (field.size() > 1 && field[0] == '0') return std::nullopt;
    for (const char c : field) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    if (value > limit) return std::nullopt;
    return value;
}

bool lower_hex(std::string_view field, std::size_t digits) {
    if (field.size() != digits) return false;
    for (const char c : field) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

std::optional<RunToken> parse_run_token(std::string_view text) {
    const std::vector<std::string_view> fields = split_dots(text);
    // The count is tested first, since the lines below index fields up to 4.
    if (fields.size() != 5 || fields[0] != run_token_prefix) return std::nullopt;
    const std::optional<std::int64_t> issued = number(fields[1], 999'999'999'999'999'999LL);
    const std::optional<std::int64_t> clock = number(fields[2], day_cs - 1);
    if (!issued || !clock) return std::nullopt;
    if (!lower_hex(fields[3], run_token_nonce_digits)) return std::nullopt;
    if (!lower_hex(fields[4], run_token_signature_digits)) return std::nullopt;
    return RunToken{*issued, *clock, std::string(fields[3]), std::string(fields[4])};
}

std::string run_token_signed_part(const RunToken& token) {
    return std::string(run_token_prefix) + '.' + std::to_string(token.issued_ms) + '.' +
           std::to_string(token.clock_cs) + '.' + token.nonce;
}

std::string format_run_token(const RunToken& token) {
    return run_token_signed_part(token) + '.' + token.signature;
}

}  // namespace pelzak
