// A hall of fame's run token: the hall's word that a run may start now, carrying the hall's time
// of day, which a run started with it takes as its clock. The text is
//   pz1.ISSUED_MS.CLOCK_CS.NONCE.SIGNATURE
// ISSUED_MS: when the hall issued it, in milliseconds since 1970 (UTC); CLOCK_CS: the hall's local
// time of day then, in hundredths of a second (0 to 8639999); NONCE: 32 lower-case hex digits;
// SIGNATURE: 64 lower-case hex digits, the hall's HMAC-SHA-256 of the text before the last dot.
// Only the hall can check the signature; a run only reads the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pelzak {

struct RunToken {
    std::int64_t issued_ms = 0;
    std::int64_t clock_cs = 0;
    std::string nonce;
    std::string signature;
};

inline constexpr std::string_view run_token_prefix = "pz1";
inline constexpr std::size_t run_token_nonce_digits = 32;
inline constexpr std::size_t run_token_signature_digits = 64;

// The token's fields, or nothing for a text that is not a token's shape (a field missing, a
// number out of range or with a sign, a digit that is not lower-case hex).
std::optional<RunToken> parse_run_token(std::string_view text);

// The part that the signature covers: "pz1.ISSUED_MS.CLOCK_CS.NONCE".
std::string run_token_signed_part(const RunToken& token);

// The whole text, the signature last.
std::string format_run_token(const RunToken& token);

}  // namespace pelzak
