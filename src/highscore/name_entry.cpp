#include "highscore/name_entry.h"

#include <array>
#include <cstdint>
#include <string>

#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/process.h"
#include "screen/colours.h"
#include "screen/fill_rows.h"
#include "screen/play_area.h"
#include "settings/decimal_text.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace pelzak {

namespace {

constexpr std::size_t slot_count = 12;
constexpr std::uint8_t empty_slot = 176;  // the filler that marks a slot empty

// Ctrl-Z would end the settings file's text and hide the score behind the name: never taken.
constexpr std::uint8_t key_end_of_text = 26;

constexpr int entry_left = 245;  // x of the first character cell
constexpr int entry_y = 210;
constexpr int cursor_y = 218;

constexpr int box_colour = colour::yellow;
constexpr int entry_colour = colour::white;
constexpr int result_colour = colour::light_grey;

void draw_cursor(int x, int colour) {
    setcolor(colour);
    line(x, cursor_y, x + 5, cursor_y);
}

struct NameSlots {
    std::array<std::uint8_t, slot_count> codes{};
    std::size_t typed = 0;
    int x = entry_left;  // the next character cell

    NameSlots() { codes.fill(empty_slot); }

    void take(std::uint8_t code) {
        setcolor(entry_colour);
        outtextxy(x, entry_y, std::string(1, static_cast<char>(code)));
        draw_cursor(x, colour::black);
        x += 8;
        draw_cursor(x, entry_colour);
        codes[typed++] = code;
    }

    void take_back() {
        draw_cursor(x, colour::black);
        x -= 8;
        draw_cursor(x, entry_colour);
        erase_area(x, entry_y, x + 8, entry_y + 7);
        codes[--typed] = empty_slot;
    }

    // A typed 176 cannot be told from the filler, so it is left out too.
    std::string name() const {
        std::string text;
        for (const std::uint8_t code : codes)
            if (code != empty_slot) text += static_cast<char>(code);
        return text;
    }
};

void read_name(NameSlots& slots) {
    for (;;) {
        while (!key_pressed()) {
        }
        const std::uint8_t code = read_key();
        if (code == key_extended) {
            read_key();  // the scan code, ignored with its 0
        } else if (code == key_enter) {
            return;
        } else if (code == key_backspace) {
            if (slots.typed > 0) slots.take_back();
        } else if (code != key_end_of_text && slots.typed < slot_count) {
            slots.take(code);
        }
    }
}

}  // namespace

void enter_best_name() {
    settings.bestScore = settings.score;
    erase_area(500, 330, 638, 367);  // the old best result; the box's frame stays
    erase_area(129, 199, 351, 226);  // the entry box's place over the board
    setcolor(box_colour);
    rectangle(130, 200, 350, 225);
    outtextxy(140, entry_y, "Wpisz imie :");

    NameSlots slots;
    draw_cursor(slots.x, entry_colour);
    settings.bestName.clear();
    {
        // Closed meanwhile, the program keeps the score with the name typed so far, as Enter
        // would.
        const CloseGuard on_close([&slots] {
            settings.bestName = slots.name();
            save_settings();
        });
        read_name(slots);
    }
    settings.bestName = slots.name();

    setcolor(result_colour);
    outtextxy(500, 330, settings.bestName);
    outtextxy(500, 350, "z wyn. " + decimal_text(settings.bestScore));
    erase_area(500, 44, 638, 59);  // the current score
    clear_play_area();
    save_settings();
}

}  // namespace pelzak
