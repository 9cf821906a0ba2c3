#include "shell/help_screen.h"

#include "pc/graphics.h"
#include "pc/mouse.h"
#include "screen/colours.h"
#include "screen/play_area.h"

namespace pelzak {

namespace {

constexpr int default_font = 0;
constexpr int horizontal = 0;

// Code page 852 bytes; a string break follows an escape where the next letter is a hex digit.
// The blanks are part of the lines and centre them.
constexpr const char* title = "Pomocy NIEMA :)";
constexpr const char* joke_1 = "    Ta gra jest tak prosta    ";
constexpr const char* joke_2 =
    "   \xBE"
    "e tylko cz\x88owiek z iq=5   ";  // "   że tylko człowiek z iq=5   "
constexpr const char* joke_3 =
    "nieda\x88"
    "aby sobie z ni\xA5 rady ...";  // "niedałaby sobie z nią rady ..."
constexpr const char* greeting =
    "Pozdrawiam wszystkich opr\xA2"
    "cz : cdn..";  // "... oprócz : cdn.."

}  // namespace

// Draws and returns at once: the text stays until another screen clears the play area.
void show_help() {
    mouse_hide();
    clear_play_area();
    setcolor(colour::light_green);
    settextstyle(default_font, horizontal, 2);
    outtextxy(120, 100, title);
    settextstyle(default_font, horizontal, 1);  // every other screen expects size 1
    setcolor(colour::light_magenta);
    outtextxy(130, 200, joke_1);
    outtextxy(130, 220, joke_2);
    outtextxy(130, 240, joke_3);
    setcolor(colour::yellow);
    outtextxy(100, 360, greeting);
    setcolor(colour::black);
    mouse_show();
}

}  // namespace pelzak
