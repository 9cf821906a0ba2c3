/*
 * Tries the two functions that handle a player's name as text: check_player_name, which gives back
 * the trimmed name or a NameProblem, and html_escaped, which makes text fit to stand in a page.
 * The name cases fix the limit of 24 characters, the spaces that are trimmed and the characters
 * that are refused.
 */
#include "player_name.h"

#include <gtest/gtest.h>

namespace pelzak::hall {
namespace {

struct NameCase {
    const char* label;
    // A std::string rather than a char pointer, since the "nul" case holds a zero byte that would
    // end a C string early.
    std::string text;
    const char* stored;  // nullptr: refused
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class PlayerName : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerName, IsStoredTrimmedOrRefused) {
    const auto checked = check_player_name(GetParam().text);
    if (GetParam().stored == nullptr) {
        EXPECT_TRUE(std::holds_alternative<NameProblem>(checked));
    } else {
        // The message after << is evaluated only when the assertion fails, so std::get does not
        // throw for a name that was accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(checked))
            << std::get<NameProblem>(checked).message;
        EXPECT_EQ(std::get<std::string>(checked), GetParam().stored);
    }
}

// The "trimmed" case has a no-break space in front and an ideographic space behind, so trimming
// goes beyond ASCII. The SQL text is 23 characters long and therefore within the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerName,
    testing::Values(
        NameCase{"plain", "Ala", "Ala"}, NameCase{"polish_letters", "Żółć Ęś", "Żółć Ęś"},
        NameCase{"trimmed", "  \xC2\xA0Ola \xE3\x80\x80", "Ola"},
        NameCase{"inner_spaces_kept", "Jan  Kowalski", "Jan  Kowalski"},
        NameCase{"one_character", "X", "X"}, NameCase{"nul", std::string("Al\0a", 4), nullptr},
        NameCase{"twenty_four", std::string(24, 'a'), "aaaaaaaaaaaaaaaaaaaaaaaa"},
        NameCase{"twenty_five", std::string(25, 'a'), nullptr},
        NameCase{"a_thousand", std::string(1000, 'a'), nullptr},
        NameCase{"twenty_four_counted_in_characters_not_bytes",
                 [] {
                     std::string s;
                     // Each letter takes two bytes in UTF-8: 48 bytes in all, yet 24 characters,
                     // so a limit counted in bytes would refuse it.
                     for (int i = 0; i < 24; ++i)
                         s += "ż";
                     return s;
                 }(),
                 "żżżżżżżżżżżżżżżżżżżżżżżż"},
        NameCase{"empty", "", nullptr}, NameCase{"only_spaces", "   ", nullptr},
        NameCase{"newline", "Ala\nma kota", nullptr}, NameCase{"tab", "Ala\tkot", nullptr},
        NameCase{"escape", "Ala\x1b[31m", nullptr}, NameCase{"delete", "Ala\x7f", nullptr},
        NameCase{"c1_control", "Ala\xC2\x85", nullptr},
        NameCase{"direction_override", "Ala\xE2\x80\xAE", nullptr},
        NameCase{"not_utf8", "Ala\xFF", nullptr}, NameCase{"overlong_utf8", "\xC0\xAF", nullptr},
        NameCase{"sql_kept_as_text", "x'); DROP TABLE runs;--", "x'); DROP TABLE runs;--"}),
    [](const auto& info) { return std::string(info.param.label); });

// The ampersand of x&y is escaped once, and those of the written references are not escaped again.
TEST(HtmlEscaped, WritesEveryMarkupCharacterAsAReference) {
    EXPECT_EQ(html_escaped("<script>alert('x&y')</script>\""),
              "&lt;script&gt;alert(&#39;x&amp;y&#39;)&lt;/script&gt;&quot;");
    EXPECT_EQ(html_escaped("Żółć"), "Żółć");
}

}  // namespace
}  // namespace pelzak::hall
