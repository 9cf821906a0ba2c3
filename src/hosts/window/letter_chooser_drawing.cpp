/*
 * Paints the letter grid as palette numbers straight into a screen's pixels. ChooserOverlay::frame
 * copies the game's screen, and draw_letter_chooser fills a framed box on the copy and then its
 * cells. The helpers do not clip, so the layout constants must keep the box inside the picture.
 * frame also stores the version that stale compares with, so stale stays true until frame has run
 * again.
 */
#include "hosts/window/letter_chooser_drawing.h"

#include "pc/font_8x8.h"

namespace pelzak::sdl {

namespace {

// A cell holds an 8 × 8 glyph with 8 pixels free at each side and 4 above and below, hence the
// offsets x + 8 and y + 4 in the drawing.
constexpr int cell_w = 24;
constexpr int cell_h = 16;
constexpr int margin = 8;
constexpr int box_w = LetterChooser::widest_row * cell_w + 2 * margin;
constexpr int box_h = LetterChooser::rows * cell_h + 2 * margin;
constexpr int box_x = (screen_width - box_w) / 2;
constexpr int box_y = 240;

constexpr std::uint8_t background = 1;  // blue
constexpr std::uint8_t ink = 15;        // white
constexpr std::uint8_t cursor_background = 14;
constexpr std::uint8_t cursor_ink = 0;

void fill(Screen& s, int x, int y, int w, int h, std::uint8_t colour) {
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            s.pixels[static_cast<std::size_t>(row) * screen_width + column] = colour;
}

void glyph(Screen& s, int x, int y, std::uint8_t code, std::uint8_t colour) {
    const Glyph& g = font_8x8[code];
    // Bit 7 of a row's byte is its leftmost pixel; a clear bit leaves what is already there.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            if ((g[static_cast<std::size_t>(row)] >> (7 - column) & 1) != 0)
                s.pixels[static_cast<std::size_t>(y + row) * screen_width + x + column] = colour;
}

// A space shows as an open box, the way keyboards' legends show it.
void space_sign(Screen& s, int x, int y, std::uint8_t colour) {
    fill(s, x, y + 7, 8, 1, colour);
    fill(s, x, y + 4, 1, 3, colour);
    fill(s, x + 7, y + 4, 1, 3, colour);
}

}  // namespace

PixelRect letter_chooser_box() {
    return {box_x, box_y, box_w, box_h};
}

void draw_letter_chooser(const LetterChooser& chooser, Screen& screen) {
    // The smaller fill inside this one leaves a border one pixel wide.
    fill(screen, box_x, box_y, box_w, box_h, ink);
    fill(screen, box_x + 1, box_y + 1, box_w - 2, box_h - 2, background);
    for (int row = 0; row < LetterChooser::rows; ++row) {
        const std::string_view codes = LetterChooser::row_codes(row);
        for (std::size_t column = 0; column < codes.size(); ++column) {
            const int x = box_x + margin + static_cast<int>(column) * cell_w;
            const int y = box_y + margin + row * cell_h;
            const bool here = row == chooser.row() && static_cast<int>(column) == chooser.column();
            if (here) fill(screen, x, y, cell_w, cell_h, cursor_background);
            const std::uint8_t colour = here ? cursor_ink : ink;
            const auto code = static_cast<std::uint8_t>(codes[column]);
            if (code == ' ')
                space_sign(screen, x + 8, y + 4, colour);
            else
                glyph(screen, x + 8, y + 4, code, colour);
        }
    }
}

const Screen& ChooserOverlay::frame(const Screen& game, const PadRule& rule) {
    // Noted even when the game's own screen is returned, or stale would stay true after the
    // chooser closes.
    shown_version_ = rule.chooser_version();
    const LetterChooser* chooser = rule.chooser();
    if (chooser == nullptr || !game.graphics_on) return game;
    if (!copy_) copy_ = std::make_unique<Screen>();
    *copy_ = game;
    draw_letter_chooser(*chooser, *copy_);
    return *copy_;
}

}  // namespace pelzak::sdl
