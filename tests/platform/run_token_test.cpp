/*
 * Checks a run token's text in both directions: a good one is parsed into its fields and written
 * back unchanged, and each text in a table of bad ones must parse to nothing. Apart from the empty
 * text, each bad one strays from a valid token in one place, so it shows which rule refused it.
 */
#include "runs/run_token.h"

#include <gtest/gtest.h>

#include <string>

namespace pelzak {
namespace {

const std::string nonce(32, 'a');
// Sixty-four lower-case hex digits; ending in f, so that a letter is accepted as well as zeros.
const std::string signature = std::string(63, '0') + "f";

TEST(RunToken, ReadsEveryFieldAndWritesTheSameText) {
    const std::string text = "pz1.1798761600000.4320000." + nonce + "." + signature;
    const std::optional<RunToken> token = parse_run_token(text);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->issued_ms, 1798761600000);
    EXPECT_EQ(token->clock_cs, 4320000);
    EXPECT_EQ(token->nonce, nonce);
    EXPECT_EQ(token->signature, signature);
    EXPECT_EQ(format_run_token(*token), text);
    // The signed part stops before the last dot, since a signature cannot cover itself.
    EXPECT_EQ(run_token_signed_part(*token), "pz1.1798761600000.4320000." + nonce);
}

struct BadToken {
    // Also becomes the end of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::string text;
};

void PrintTo(const BadToken& c, std::ostream* os) {
    *os << c.name;
}

class RunTokenRefuses : public testing::TestWithParam<BadToken> {};

TEST_P(RunTokenRefuses, AnyTextNotOfTheTokensShape) {
    EXPECT_FALSE(parse_run_token(GetParam().text));
}

// A day has 24 × 60 × 60 × 100 = 8640000 hundredths of a second, so that clock is the first one
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RunTokenRefuses,
    testing::Values(BadToken{"Empty", ""},
                    BadToken{"OtherPrefix", "pz2.1.0." + nonce + "." + signature},
                    BadToken{"FieldMissing", "pz1.1." + nonce + "." + signature},
                    BadToken{"FieldTooMany", "pz1.1.0.0." + nonce + "." + signature},
                    BadToken{"ClockPastTheDay", "pz1.1.8640000." + nonce + "." + signature},
                    BadToken{"SignatureNotHex",
                             "pz1.1.0." + nonce + "." + std::string(63, '0') + "g"},
                    BadToken{"SignedNumber", "pz1.+1.0." + nonce + "." + signature},
                    BadToken{"LeadingZero", "pz1.01.0." + nonce + "." + signature},
                    BadToken{"UpperCaseHex", "pz1.1.0." + std::string(32, 'A') + "." + signature},
                    BadToken{"ShortNonce", "pz1.1.0." + std::string(31, 'a') + "." + signature},
                    BadToken{"ShortSignature", "pz1.1.0." + nonce + "." + std::string(63, '0')},
                    BadToken{"TrailingDot", "pz1.1.0." + nonce + "." + signature + "."}),
    [](const testing::TestParamInfo<BadToken>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
