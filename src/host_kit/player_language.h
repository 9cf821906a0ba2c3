// The language of the program's own texts (its messages, --help, the window's title), chosen from
// the locale as gettext would: Polish where the messages' locale is Polish, English otherwise.
// The game's own screens are Polish whatever the locale.
#pragma once

namespace pelzak {

enum class Language { polish, english };

// From the locale variables' values as POSIX ranks them: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides. Each may be null.
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang);

// From this process's environment.
Language player_language();

}  // namespace pelzak
