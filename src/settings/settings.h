// The one program-wide settings record; settings_file.h keeps it between runs.
#pragma once

#include <cstdint>
#include <string>

namespace pelzak {

inline constexpr std::size_t max_text_length = 255;  // texts are byte strings of 0 to 255 bytes

struct Settings {
    std::string soundText;  // exactly "Tak" means sound on
    std::int16_t level = 0;
    std::int16_t countdown = 0;
    std::string bestName;
    std::int16_t bestScore = 0;
    std::int16_t score = 0;  // the current or last game's score; not stored
};

extern Settings settings;

}  // namespace pelzak
