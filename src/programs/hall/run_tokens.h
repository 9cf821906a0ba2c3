// Issuing and checking the hall's run tokens (platform/run_token.h holds their text): a token
// carries the hall's time of day when it was issued and the hall's HMAC-SHA-256 signature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runs/run_token.h"

namespace pelzak::hall {

class TokenSigner {
  public:
    explicit TokenSigner(std::string key) : key_(std::move(key)) {}

    // A new token, issued at now_ms (since 1970, UTC) with the hall's time of day clock_cs.
    RunToken issue(std::int64_t now_ms, std::int64_t clock_cs) const;
    std::string signature(const RunToken& token) const;
    // Whether the token's signature is this hall's (compared in constant time).
    bool genuine(const RunToken& token) const;

  private:
    std::string key_;
};

// The local time of day at now_ms, in hundredths of a second since midnight.
std::int64_t local_clock_cs(std::int64_t now_ms);

// "HH:MM:SS.cc", as a replay records the time of day.
std::string clock_text(std::int64_t clock_cs);
// The hundredths of a second since midnight that such a text names; nothing for another text.
std::optional<std::int64_t> clock_cs_of(std::string_view text);

}  // namespace pelzak::hall
