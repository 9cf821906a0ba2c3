// The window program's own texts, each written in both of its languages side by side, so that
// neither language can lack a text the other has.
#pragma once

#include <string>

#include "host_kit/player_language.h"

namespace pelzak::sdl {

struct Words {
    const char* english;
    const char* polish;
};

inline std::string in(Language language, Words words) {
    return language == Language::polish ? words.polish : words.english;
}

}  // namespace pelzak::sdl
