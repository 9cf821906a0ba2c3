/*
 * Cuts a locale name down to its language part and compares that with "pl"; the environment's
 * values take the same path.
 */
#include "host_kit/player_language.h"

#include <cstdlib>
#include <string_view>

namespace pelzak {

Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang}) {
        if (value == nullptr || *value == '\0') continue;
        const std::string_view name = value;
        // "pl", "pl_PL", "pl_PL.UTF-8", "pl_PL@euro": the language comes before '_', '.', '@'.
        const std::string_view language = name.substr(0, name.find_first_of("_.@"));
        // The first non-empty value decides even when it isn't Polish: LC_ALL "C" with LANG
        // "pl_PL" gives English.
        return language == "pl" ? Language::polish : Language::english;
    }
    return Language::english;
}

Language player_language() {
    return language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}

}  // namespace pelzak
