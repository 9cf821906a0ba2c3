// The picture a test expects, painted on its own from straight lines, outlines and the font
// table, so that text checks stay right whatever the glyphs look like.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "host_kit/host.h"
#include "pc/font_8x8.h"
#include "support/sim_run.h"

namespace pelzak::test {

class ExpectedScreen {
  public:
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }

    void put(int x, int y, std::uint8_t colour) {
        if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return;
        pixels_[index(x, y)] = colour;
    }
    void area(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                put(x, y, colour);
    }
    void outline(int x1, int y1, int x2, int y2, std::uint8_t colour) {
        area(x1, y1, x2, y1, colour);
        area(x1, y2, x2, y2, colour);
        area(x1, y1, x1, y2, colour);
        area(x2, y1, x2, y2, colour);
    }
    // Only the glyphs' set pixels are painted; size 2 doubles every pixel both ways.
    void text(int x, int y, std::string_view bytes, std::uint8_t colour, int size = 1) {
        for (unsigned char c : bytes) {
            const Glyph& glyph = font_8x8[c];
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 8; ++column)
                    if (glyph[row] & (0x80 >> column))
                        area(x + column * size, y + row * size, x + column * size + size - 1,
                             y + row * size + size - 1, colour);
            x += 8 * size;
        }
    }

  private:
    static std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * screen_width + static_cast<std::size_t>(x);
    }
    std::array<std::uint8_t, screen_width * screen_height> pixels_{};
};

// Compares the region from (x1, y1) to (x2, y2), both ends included; a failure names the first
// few pixels that differ and how many do.
inline ::testing::AssertionResult screen_matches(const sim::SimRun& run,
                                                 const ExpectedScreen& expected, int x1 = 0,
                                                 int y1 = 0, int x2 = screen_width - 1,
                                                 int y2 = screen_height - 1) {
    std::ostringstream out;
    int differing = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (run.pixel(x, y) == expected.at(x, y)) continue;
            if (++differing <= 5) {
                out << " (" << x << ", " << y << ") is " << int(run.pixel(x, y)) << ", not "
                    << int(expected.at(x, y)) << ";";
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ:" << out.str();
}

// The credit block under "Autor :".
inline constexpr std::string_view author_line = "Zesp\xA2\x88 Pelzak";  // "Zespół Pelzak"
inline constexpr std::string_view contact_line = "pelzak@example.org";

// The main screen with this best result.
inline ExpectedScreen main_screen_picture(std::string_view name, std::string_view score_line) {
    constexpr std::uint8_t yellow = 14, light_grey = 7, cyan = 3;
    ExpectedScreen s;
    s.outline(1, 1, 639, 479, yellow);
    s.area(479, 1, 479, 479, yellow);
    s.text(520, 10, "Tw\xA2j wynik", yellow);
    s.outline(479, 30, 639, 60, yellow);
    s.text(530, 105, "* MENU *", yellow);
    s.area(515, 120, 605, 120, yellow);
    s.text(515, 140, "1. Nowa gra", yellow);
    s.text(515, 160, "2. Poziom", yellow);
    s.text(515, 180, "3. Opcje", yellow);
    s.text(515, 200, "4. Pomoc", yellow);
    s.text(515, 220, "5. Koniec", yellow);
    s.text(500, 300, "Najlepszy wynik", yellow);
    s.text(500, 330, name, light_grey);
    s.text(500, 350, score_line, light_grey);
    s.outline(479, 320, 639, 370, yellow);
    s.text(500, 390, "Pelzak ver. 1.0", yellow);
    s.text(535, 410, "Autor :", yellow);
    s.text(495, 430, author_line, yellow);
    s.text(485, 450, contact_line, cyan);
    return s;
}

// The menu's red frame around the row with this top y.
inline void add_highlight(ExpectedScreen& s, int row) {
    s.outline(510, row, 610, row + 15, 4);
}

// The help text over a blank play area.
inline void add_help(ExpectedScreen& s) {
    s.area(2, 2, 478, 478, 0);
    s.text(120, 100, "Pomocy NIEMA :)", 10, 2);
    s.text(130, 200, "    Ta gra jest tak prosta    ", 13);
    s.text(130, 220,
           "   \xBE"
           "e tylko cz\x88owiek z iq=5   ",
           13);
    s.text(130, 240,
           "nieda\x88"
           "aby sobie z ni\xA5 rady ...",
           13);
    s.text(100, 360,
           "Pozdrawiam wszystkich opr\xA2"
           "cz : cdn..",
           14);
}

}  // namespace pelzak::test
