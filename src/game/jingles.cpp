/*
 * Each tone blocks the program: the speaker goes on, the length is waited out, and the speaker
 * goes off, so a jingle returns only when its last tone has ended.
 */
#include "game/jingles.h"

#include "pc/speaker.h"
#include "pc/timing.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

void tone(std::uint16_t frequency_hz, std::uint16_t length_ms) {
    sound_on(frequency_hz);
    delay_ms(length_ms);
    sound_off();
}

void pause(std::uint16_t length_ms) {
    delay_ms(length_ms);
}

}  // namespace

bool sound_is_on() {
    return settings.soundText == "Tak";
}

void play_food_jingle() {
    // The silent wait equals the jingle's 50 + 50 + 50 ms, so the caller is held up equally long
    // either way.
    if (!sound_is_on()) return pause(150);
    tone(high_tone_hz, 50);
    pause(50);
    tone(high_tone_hz, 50);
}

void play_new_best_jingle() {
    if (!sound_is_on()) return pause(200);
    tone(high_tone_hz, 50);
    pause(100);
    tone(high_tone_hz, 50);
    pause(50);
    tone(best_tone_hz, 100);
}

void play_game_over_jingle() {
    if (!sound_is_on()) return pause(200);
    tone(high_tone_hz, 50);
    pause(50);
    tone(low_tone_hz, 100);
}

}  // namespace pelzak
