#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "pc/font_8x8.h"
#include "pc/platform.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

using Font = test::NullPlatform;

constexpr int text_colour = 14;

// The glyph as the screen shows it: the 8 × 8 cell at (x, y), one bit per pixel in the text
// colour, read back at the given size from the top-left pixel of each size × size block.
Glyph glyph_on_screen(const Screen& screen, int x, int y, int size = 1) {
    Glyph glyph{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int px = x + column * size;
            const int py = y + row * size;
            if (screen.pixels[static_cast<std::size_t>(py) * screen_width + px] == text_colour) {
                glyph[row] |= static_cast<std::uint8_t>(0x80 >> column);
            }
        }
    }
    return glyph;
}

bool is_blank(const Glyph& glyph) {
    for (std::uint8_t row : glyph) {
        if (row != 0) return false;
    }
    return true;
}

// Draws every byte 0..255 at this size on a fresh screen, 32 characters to a line starting at
// (0, 0); returns the screen.
Screen draw_all_codes(const test::NullHost& host, int size) {
    closegraph();
    test::NullPlatform::start_graphics();
    setcolor(text_colour);
    settextstyle(0, 0, size);
    for (int line = 0; line < 8; ++line) {
        std::string text(32, '\0');
        for (int i = 0; i < 32; ++i)
            text[i] = static_cast<char>(line * 32 + i);
        outtextxy(0, line * 8 * size, text);
    }
    return host.screen();
}

int code_x(int code, int size) {
    return (code % 32) * 8 * size;
}
int code_y(int code, int size) {
    return (code / 32) * 8 * size;
}

struct PolishLetter {
    const char* name;
    unsigned char code;  // code page 852
    char base;
};

void PrintTo(const PolishLetter& letter, std::ostream* os) {
    *os << letter.name;
}

class PolishLetters : public Font, public ::testing::WithParamInterface<PolishLetter> {};

// A typed name or a text holding a Polish letter shows that letter, not a blank or its plain
// Latin base letter.
TEST_P(PolishLetters, DrawTheirOwnGlyphUnlikeTheBaseLetter) {
    const PolishLetter letter = GetParam();
    start_graphics();
    setcolor(text_colour);
    outtextxy(100, 100, std::string(1, static_cast<char>(letter.code)));
    outtextxy(200, 100, std::string(1, letter.base));
    const Glyph polish = glyph_on_screen(host.screen(), 100, 100);
    const Glyph base = glyph_on_screen(host.screen(), 200, 100);
    EXPECT_FALSE(is_blank(polish));
    EXPECT_FALSE(is_blank(base));
    EXPECT_NE(polish, base);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage852, PolishLetters,
    ::testing::Values(PolishLetter{"A_ogonek", 0xA4, 'A'}, PolishLetter{"C_acute", 0x8F, 'C'},
                      PolishLetter{"E_ogonek", 0xA8, 'E'}, PolishLetter{"L_stroke", 0x9D, 'L'},
                      PolishLetter{"N_acute", 0xE3, 'N'}, PolishLetter{"O_acute", 0xE0, 'O'},
                      PolishLetter{"S_acute", 0x97, 'S'}, PolishLetter{"Z_acute", 0x8D, 'Z'},
                      PolishLetter{"Z_dot", 0xBD, 'Z'}, PolishLetter{"a_ogonek", 0xA5, 'a'},
                      PolishLetter{"c_acute", 0x86, 'c'}, PolishLetter{"e_ogonek", 0xA9, 'e'},
                      PolishLetter{"l_stroke", 0x88, 'l'}, PolishLetter{"n_acute", 0xE4, 'n'},
                      PolishLetter{"o_acute", 0xA2, 'o'}, PolishLetter{"s_acute", 0x98, 's'},
                      PolishLetter{"z_acute", 0xAB, 'z'}, PolishLetter{"z_dot", 0xBE, 'z'}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the null byte, the space and the no-break space are blank, and no two characters look
// alike: § is the one character with two codes (0x15 and 0xF5).
TEST_F(Font, EveryCharacterHasAGlyphOfItsOwn) {
    const Screen all = draw_all_codes(host, 1);
    std::map<Glyph, int> first_code;
    for (int code = 0; code < 256; ++code) {
        const Glyph glyph = glyph_on_screen(all, code_x(code, 1), code_y(code, 1));
        const bool blank_by_nature = code == 0x00 || code == 0x20 || code == 0xFF;
        EXPECT_EQ(is_blank(glyph), blank_by_nature) << "code " << code;
        if (blank_by_nature) continue;
        const auto [it, added] = first_code.emplace(glyph, code);
        if (!added && !(it->second == 0x15 && code == 0xF5)) {
            ADD_FAILURE() << "code " << code << " looks like code " << it->second;
        }
    }
}

// At size 2 each glyph is its size-1 picture with every pixel a 2 × 2 block.
TEST_F(Font, AtSize2EveryPixelBecomesATwoByTwoBlock) {
    const Screen small = draw_all_codes(host, 1);
    const Screen large = draw_all_codes(host, 2);
    auto pixel_of = [](const Screen& screen, int x, int y) {
        return screen.pixels[static_cast<std::size_t>(y) * screen_width + x];
    };
    for (int code = 0; code < 256; ++code) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const std::uint8_t expected =
                    pixel_of(small, code_x(code, 1) + x / 2, code_y(code, 1) + y / 2);
                ASSERT_EQ(pixel_of(large, code_x(code, 2) + x, code_y(code, 2) + y), expected)
                    << "code " << code << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace pelzak
