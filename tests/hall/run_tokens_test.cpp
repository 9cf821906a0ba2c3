/*
 * Tries the tokens that a run starts with, the text form of their time of day and the file that
 * keeps the signing key. A token is issued, written as text, parsed and checked with one signer;
 * altering a field or signing with another key must make it fail the check.
 */
#include "run_tokens.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "hall_fixtures.h"
#include "hall_key.h"

namespace pelzak::hall {
namespace {

using test::TempFolder;

const TokenSigner signer(test::test_key());

TEST(RunTokens, AnIssuedTokenIsGenuineAndReadsBackAsIssued) {
    const RunToken token = signer.issue(1798833600123, 4567890);
    const auto parsed = parse_run_token(format_run_token(token));
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(signer.genuine(*parsed));
    EXPECT_EQ(parsed->issued_ms, 1798833600123);
    EXPECT_EQ(parsed->clock_cs, 4567890);
}

// Both arguments are equal, so only the nonce can tell the two tokens apart.
TEST(RunTokens, TwoTokensOfOneMomentHaveDifferentNonces) {
    EXPECT_NE(signer.issue(1, 2).nonce, signer.issue(1, 2).nonce);
}

struct Change {
    const char* label;
    std::function<void(RunToken&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.label;
}

class ChangedToken : public testing::TestWithParam<Change> {};

// The signature is made before the change, so it no longer matches the altered fields.
TEST_P(ChangedToken, IsNotGenuine) {
    RunToken token = signer.issue(1798833600123, 4567890);
    GetParam().apply(token);
    EXPECT_FALSE(signer.genuine(token));
}

// The nonce case picks a letter that differs from the present one, so it cannot leave the token as
// it was. The last case signs the same fields anew, and only the key differs.
INSTANTIATE_TEST_SUITE_P(
    Fields, ChangedToken,
    testing::Values(
        Change{"issued_later", [](RunToken& t) { t.issued_ms += 3600000; }},
        Change{"clock_moved", [](RunToken& t) { t.clock_cs -= 100; }},
        Change{"nonce", [](RunToken& t) { t.nonce[0] = t.nonce[0] == 'a' ? 'b' : 'a'; }},
        Change{"signature", [](RunToken& t) { t.signature[63] ^= 1; }},
        Change{"signed_by_another_key",
               [](RunToken& t) { t.signature = TokenSigner(std::string(32, 'k')).signature(t); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ClockText, IsTheReplaysTimeOfDay) {
    EXPECT_EQ(clock_text(0), "00:00:00.00");
    EXPECT_EQ(clock_text(3338045), "09:16:20.45");
    // The last hundredth of a day: 24 * 360000 - 1.
    EXPECT_EQ(clock_text(8639999), "23:59:59.99");
}

TEST(ClockText, ReadsBackAndRefusesOtherTexts) {
    EXPECT_EQ(clock_cs_of("09:16:20.45"), 3338045);
    EXPECT_EQ(clock_cs_of(clock_text(8639999)), 8639999);
    // The last text is a valid time with one digit too many, so a reader that stops after the
    // hundredths would wrongly take it.
    for (const char* text : {"", "24:00:00.00", "09:60:00.00", "09:16:20,45", "9:16:20.45",
                             "09:16:20.4x", "09:16:20.450"}) {
        EXPECT_FALSE(clock_cs_of(text)) << text;
    }
}

TEST(HallKey, IsMadeOnceWithModeSixHundredAndReadAgain) {
    const TempFolder folder;
    const std::string path = folder.file("hall.key");
    const std::string key = load_or_create_key(path);
    EXPECT_EQ(key.size(), 32U);
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The second call must read the file: a newly made key would differ.
    EXPECT_EQ(load_or_create_key(path), key);
}

TEST(HallKey, AFileOthersMayReadIsRefused) {
    const TempFolder folder;
    const std::string path = folder.file("hall.key");
    test::write_file(path, std::string(test::test_key_hex) + "\n");
    chmod(path.c_str(), 0644);
    EXPECT_THROW(load_or_create_key(path), KeyError);
    // The same content is accepted once the mode is narrowed, so the mode alone caused the
    // refusal.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(load_or_create_key(path), test::test_key());
}

TEST(HallKey, AFileThatIsNotAKeyIsRefusedAndKept) {
    const TempFolder folder;
    const std::string path = folder.file("hall.key");
    test::write_file(path, "not a key\n");
    // With the mode in order, only the content is left as the reason to refuse.
    chmod(path.c_str(), 0600);
    EXPECT_THROW(load_or_create_key(path), KeyError);
    EXPECT_EQ(test::read_file(path), "not a key\n");
}

TEST(HallKey, AFolderThatCannotBeWrittenIsAnError) {
    EXPECT_THROW(load_or_create_key("/nonexistent-folder/hall.key"), KeyError);
}

}  // namespace
}  // namespace pelzak::hall
