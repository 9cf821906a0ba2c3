/*
 * Turns a row and a key into a command number, and a command into a change of the shared settings.
 * The number carries its row, so key_command builds it by addition and row_of gets the row back by
 * comparison. After change_value, value_text gives the new text for that row; nothing here draws
 * or saves.
 */
#include "options/option_commands.h"

#include "options/options_layout.h"
#include "settings/decimal_text.h"
#include "settings/settings.h"

namespace pelzak::options {

namespace {

constexpr std::int16_t lowest = 1;
constexpr std::int16_t highest = 10;

// Values read from a hand-edited file may lie outside 1 to 10: down and up then leave them as
// they are, and next turns anything from 10 up into 1.
void step_down(std::int16_t& value) {
    // Only the lower limit is tested: 0 stays 0, while 12 goes down to 11.
    if (value > lowest) --value;
}

void step_up(std::int16_t& value) {
    // Only the upper limit is tested: 12 stays 12, while 0 goes up to 1.
    if (value < highest) ++value;
}

void step_next(std::int16_t& value) {
    if (value < highest) {
        ++value;
    } else {
        value = lowest;
    }
}

}  // namespace

std::int16_t key_command(std::int16_t row, RowKey key) {
    switch (row) {
        case sound_row:
            return toggle_sound;  // every key toggles
        case level_row:
        case countdown_row:
            // Enter on the countdown row gives 235 + 2 = 237, countdown_next, so the row tops, the
            // command codes and the RowKey values must change together.
            return static_cast<std::int16_t>(row + static_cast<int>(key));
        case save_row:
            return key == RowKey::enter ? save_and_close : no_command;
        default:
            return no_command;
    }
}

bool is_value_command(std::int16_t command) {
    switch (command) {
        case toggle_sound:
        case level_down:
        case level_up:
        case level_next:
        case countdown_down:
        case countdown_up:
        case countdown_next:
            return true;
        default:
            return false;
    }
}

std::int16_t row_of(std::int16_t command) {
    // Tested from the highest row down: 216 is below 235 but not below 215, which gives level_row.
    // This holds for value commands only, as 255 would also give countdown_row.
    if (command >= countdown_row) return countdown_row;
    if (command >= level_row) return level_row;
    return sound_row;
}

void change_value(std::int16_t command) {
    switch (command) {
        case toggle_sound:
            // Any text other than "Tak" becomes "Tak".
            settings.soundText = settings.soundText == "Tak" ? "Nie" : "Tak";
            break;
        case level_down:
            step_down(settings.level);
            break;
        case level_up:
            step_up(settings.level);
            break;
        case level_next:
            step_next(settings.level);
            break;
        case countdown_down:
            step_down(settings.countdown);
            break;
        case countdown_up:
            step_up(settings.countdown);
            break;
        case countdown_next:
            step_next(settings.countdown);
            break;
        default:
            break;
    }
}

std::string value_text(std::int16_t row) {
    switch (row) {
        case sound_row:
            return settings.soundText;
        case level_row:
            return decimal_text(settings.level);
        case countdown_row:
            return decimal_text(settings.countdown);
        default:
            return {};
    }
}

}  // namespace pelzak::options
