/*
 * Makes and checks signed run tokens, and converts a time of day between hundredths of a second
 * and text. Issuing draws a random nonce and signs the text that run_token_signed_part gives for
 * the token. Checking computes that signature again with the same key and compares, so a token is
 * recognised without any stored list, and a changed key makes earlier tokens fail.
 */
#include "run_tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace pelzak::hall {
namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

}  // namespace

RunToken TokenSigner::issue(std::int64_t now_ms, std::int64_t clock_cs) const {
    // Each random byte becomes two hex digits, hence half as many bytes as digits.
    std::array<unsigned char, run_token_nonce_digits / 2> nonce{};
    if (RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) != 1) {
        throw std::runtime_error("no random bytes for a token");
    }
    RunToken token{now_ms, clock_cs, hex(nonce.data(), nonce.size()), {}};
    token.signature = signature(token);
    return token;
}

std::string TokenSigner::signature(const RunToken& token) const {
    const std::string part = run_token_signed_part(token);
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
             reinterpret_cast<const unsigned char*>(part.data()), part.size(), mac.data(),
             &size) == nullptr) {
        throw std::runtime_error("HMAC-SHA-256 failed");
    }
    return hex(mac.data(), size);
}

bool TokenSigner::genuine(const RunToken& token) const {
    const std::string expected = signature(token);
    // The sizes must be compared first, because CRYPTO_memcmp reads expected.size() bytes from
    // both sides. The expected text is in lower case, so the same digits in upper case do not
    // match.
    return token.signature.size() == expected.size() &&
           CRYPTO_memcmp(token.signature.data(), expected.data(), expected.size()) == 0;
}

std::int64_t local_clock_cs(std::int64_t now_ms) {
    const std::time_t seconds = static_cast<std::time_t>(now_ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // For 01:02:03 local time and 456 ms this gives ((60 + 2) * 60 + 3) * 100 + 45 = 372345; the
    // last millisecond digit is dropped.
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 100 + (now_ms % 1000) / 10;
}

std::string clock_text(std::int64_t clock_cs) {
    std::array<char, 16> text{};
    // An hour is 360000 hundredths and a minute 6000, so 372345 gives 1, 62 % 60 = 2, 3723 % 60 =
    // 3 and 45: "01:02:03.45".
    std::snprintf(text.data(), text.size(), "%02d:%02d:%02d.%02d",
                  static_cast<int>(clock_cs / 360000), static_cast<int>(clock_cs / 6000 % 60),
                  static_cast<int>(clock_cs / 100 % 60), static_cast<int>(clock_cs % 100));
    return text.data();
}

std::optional<std::int64_t> clock_cs_of(std::string_view text) {
    // HH:MM:SS.cc, two digits each.
    if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
        return std::nullopt;
    }
    // Two digits as a number, or -1 if either is not a digit, which the range checks below refuse.
    // The hundredths need no upper check, as two digits reach 99 at most.
    const auto pair = [&](std::size_t at) -> int {
        const char high = text[at];
        const char low = text[at + 1];
        if (high < '0' || high > '9' || low < '0' || low > '9') return -1;
        return (high - '0') * 10 + (low - '0');
    };
    const int hours = pair(0);
    const int minutes = pair(3);
    const int seconds = pair(6);
    const int hundredths = pair(9);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        hundredths < 0) {
        return std::nullopt;
    }
    return ((hours * 60LL + minutes) * 60 + seconds) * 100 + hundredths;
}

}  // namespace pelzak::hall
