#include "game/countdown.h"

#include <cstdint>
#include <string>

#include "pc/graphics.h"
#include "pc/keyboard.h"
#include "pc/timing.h"
#include "screen/colours.h"
#include "screen/fill_rows.h"
#include "screen/play_area.h"
#include "settings/decimal_text.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

constexpr int label_colour = colour::yellow;
constexpr int count_x = 300;
constexpr int count_y = 225;
constexpr std::uint16_t step_ms = 700;

// The count's place holds two characters; "-12" shows as "-1".
std::string count_text(std::int16_t count) {
    return decimal_text(count).substr(0, 2);
}

}  // namespace

void run_countdown() {
    clear_play_area();
    setcolor(label_colour);
    outtextxy(100, count_y, "Zaczynam odliczanie :");
    outtextxy(count_x, count_y, count_text(settings.countdown));

    std::int16_t count = settings.countdown;
    bool cut_short = false;
    std::uint8_t key = 0;
    do {
        delay_ms(step_ms);
        count = static_cast<std::int16_t>(count - 1);  // wraps from -32768 to 32767
        erase_area(count_x, count_y, 330, 255);
        setcolor(label_colour);
        outtextxy(count_x, count_y, count_text(count));
        if (key_pressed()) {
            key = read_key();
            cut_short = true;
        }
    } while (count != 0 && !cut_short);
    // An extended key leaves its scan code behind; it is taken off the queue and dropped.
    if (cut_short && key == 0) read_key();

    erase_area(10, count_y, 330, 247);
}

}  // namespace pelzak
