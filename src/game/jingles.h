// The game's three jingles on the PC speaker, or their silent waits when the sound is off.
#pragma once

#include <cstdint>

namespace pelzak {

inline constexpr std::uint16_t high_tone_hz = 6000;
inline constexpr std::uint16_t low_tone_hz = 4000;
inline constexpr std::uint16_t best_tone_hz = 8000;

// Sound is on exactly when soundText is "Tak".
bool sound_is_on();

void play_food_jingle();       // 150 ms in all
void play_new_best_jingle();   // 350 ms with sound, 200 ms without
void play_game_over_jingle();  // 200 ms in all

}  // namespace pelzak
