/*
 * Checks which language the player speaks for given values of LC_ALL, LC_MESSAGES and LANG, handed
 * over as arguments rather than set in the environment. Each table row runs through one
 * parameterised test under its own name. The rows pin the order of the three and that null and
 * empty both count as unset.
 */
#include "host_kit/player_language.h"

#include <gtest/gtest.h>

#include <string>

namespace pelzak {
namespace {

struct LocaleCase {
    const char* name;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

// The first value that is set decides even if it is not Polish: en_GB before pl_PL gives English.
// The language code has to match as a whole, so pl and pl_PL@euro are Polish but plx_XX is not.
const LocaleCase locale_cases[] = {
    {"NothingSet", nullptr, nullptr, nullptr, Language::english},
    {"PolishLang", nullptr, nullptr, "pl_PL.UTF-8", Language::polish},
    {"PolishLanguageAlone", nullptr, nullptr, "pl", Language::polish},
    {"PolishWithModifier", nullptr, nullptr, "pl_PL@euro", Language::polish},
    {"EnglishLang", nullptr, nullptr, "en_US.UTF-8", Language::english},
    {"CLocale", nullptr, nullptr, "C.UTF-8", Language::english},
    {"MessagesOverLang", nullptr, "en_GB.UTF-8", "pl_PL.UTF-8", Language::english},
    {"AllOverMessages", "pl_PL.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", Language::polish},
    {"EmptyAllIsUnset", "", "pl_PL.UTF-8", "en_US.UTF-8", Language::polish},
    {"PlainPlIsNotAPrefix", nullptr, nullptr, "plx_XX", Language::english},
};

class PlayerLanguage : public testing::TestWithParam<LocaleCase> {};

TEST_P(PlayerLanguage, TheFirstSetVariableDecides) {
    const LocaleCase& c = GetParam();
    EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.language);
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerLanguage, testing::ValuesIn(locale_cases),
                         [](const testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelzak
