/*
 * Paints the screen in one pass at fixed coordinates, taking the best name and score from the
 * global settings as they stand at the call, so the settings must be loaded first.
 */
#include "shell/main_screen.h"

#include <string>

#include "pc/graphics.h"
#include "screen/colours.h"
#include "settings/decimal_text.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

// The credit block; each line ends inside the side panel.
constexpr const char* author_line = "Zesp\xA2\x88 Pelzak";  // "Zespół Pelzak"
constexpr const char* contact_line = "pelzak@example.org";

}  // namespace

void draw_main_screen() {
    setcolor(colour::yellow);
    rectangle(1, 1, 639, 479);
    line(479, 1, 479, 479);
    outtextxy(520, 10, "Tw\xA2j wynik");  // "Twój wynik"
    rectangle(479, 30, 639, 60);
    outtextxy(530, 105, "* MENU *");
    line(515, 120, 605, 120);
    // The menu texts stand 5 pixels below the row tops in main_menu.cpp: 140 for row 135, then
    // every 20 pixels down to 220 for row 215. Moving only one side would put the highlight off
    // its text.
    outtextxy(515, 140, "1. Nowa gra");
    outtextxy(515, 160, "2. Poziom");
    outtextxy(515, 180, "3. Opcje");
    outtextxy(515, 200, "4. Pomoc");
    outtextxy(515, 220, "5. Koniec");
    outtextxy(500, 300, "Najlepszy wynik");
    setcolor(colour::light_grey);
    outtextxy(500, 330, settings.bestName);
    outtextxy(500, 350, "z wyn. " + decimal_text(settings.bestScore));
    setcolor(colour::yellow);
    rectangle(479, 320, 639, 370);
    outtextxy(500, 390, "Pelzak ver. 1.0");
    outtextxy(535, 410, "Autor :");
    outtextxy(495, 430, author_line);
    setcolor(colour::cyan);
    outtextxy(485, 450, contact_line);
}

}  // namespace pelzak
