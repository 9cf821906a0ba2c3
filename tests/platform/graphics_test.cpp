#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pc/font_8x8.h"
#include "pc/platform.h"
#include "support/game_dir.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

using test::GameDir;

class Graphics : public test::NullPlatform {
  protected:
    std::vector<std::pair<int, int>> set_pixels(int colour) const {
        std::vector<std::pair<int, int>> pixels;
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                if (pixel(x, y) == colour) pixels.emplace_back(x, y);
            }
        }
        return pixels;
    }
};

struct Segment {
    int x1, y1, x2, y2;
};

void PrintTo(const Segment& s, std::ostream* os) {
    *os << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
}

class LineOctants : public Graphics, public ::testing::WithParamInterface<Segment> {};

// A line holds both end points, one pixel for each step along its longer axis, every pixel
// within half a pixel of the ideal line, and nothing else.
TEST_P(LineOctants, DrawsOnePixelPerMajorStepCloseToTheIdealLine) {
    const Segment s = GetParam();
    start_graphics();
    setcolor(15);
    line(s.x1, s.y1, s.x2, s.y2);
    const auto pixels = set_pixels(15);
    const int dx = std::abs(s.x2 - s.x1);
    const int dy = std::abs(s.y2 - s.y1);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    EXPECT_EQ(pixel(s.x1, s.y1), 15);
    EXPECT_EQ(pixel(s.x2, s.y2), 15);
    for (auto [x, y] : pixels) {
        if (dx == 0 && dy == 0) {
            EXPECT_EQ(x, s.x1);
            EXPECT_EQ(y, s.y1);
        } else if (dx >= dy) {
            const double ideal = s.y1 + double(s.y2 - s.y1) * (x - s.x1) / (s.x2 - s.x1);
            EXPECT_LE(std::abs(y - ideal), 0.5 + 1e-9) << x << "," << y;
        } else {
            const double ideal = s.x1 + double(s.x2 - s.x1) * (y - s.y1) / (s.y2 - s.y1);
            EXPECT_LE(std::abs(x - ideal), 0.5 + 1e-9) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllEightOctants, LineOctants,
                         ::testing::Values(Segment{100, 100, 170, 130}, Segment{100, 100, 130, 170},
                                           Segment{100, 100, 70, 170}, Segment{100, 100, 30, 130},
                                           Segment{100, 100, 30, 70}, Segment{100, 100, 70, 30},
                                           Segment{100, 100, 130, 30}, Segment{100, 100, 170, 70},
                                           Segment{5, 5, 45, 45}, Segment{300, 200, 300, 260},
                                           Segment{300, 200, 240, 200}, Segment{7, 9, 7, 9}),
                         [](const auto& info) {
                             const Segment& s = info.param;
                             auto name = [](int v) {
                                 return (v < 0 ? "m" : "") + std::to_string(std::abs(v));
                             };
                             return name(s.x1) + "_" + name(s.y1) + "_to_" + name(s.x2) + "_" +
                                    name(s.y2);
                         });

TEST_F(Graphics, ClippedLinesKeepTheirOnScreenPixelsAndWriteNothingElse) {
    start_graphics();
    setcolor(2);
    line(-100, 240, 800, 240);    // across the whole width
    line(-50, -50, 50, 50);       // in from the top-left corner
    line(-32768, 10, 32767, 10);  // the extremes of the coordinates
    line(700, -5, 900, 600);      // wholly off the screen
    rectangle(-20, 400, 2000, 2000);
    setcolor(3);
    line(100000, 20, 100010, 20);
    for (int x = 0; x < screen_width; ++x) {
        EXPECT_EQ(pixel(x, 240), 2);
        EXPECT_EQ(pixel(x, 10), 2);
        EXPECT_EQ(pixel(x, 400), 2);
    }
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(pixel(i, i), 2);
    // Row 240, row 10, row 400, and the diagonal's 51 pixels minus its crossings with the rows.
    // Rows 240, 10 and 400, and the diagonal's 51 pixels less the one it shares with row 10.
    EXPECT_EQ(set_pixels(2).size(), 3u * 640 + 51 - 1);
    EXPECT_TRUE(set_pixels(3).empty());  // 100000 is -31072 as a 16-bit coordinate
}

TEST_F(Graphics, RectangleDrawsTheFourSidesOnly) {
    start_graphics();
    setcolor(4);
    rectangle(510, 135, 610, 150);
    const auto pixels = set_pixels(4);
    EXPECT_EQ(pixels.size(), 2u * 101 + 2u * 14);
    for (auto [x, y] : pixels) {
        EXPECT_TRUE(x == 510 || x == 610 || y == 135 || y == 150) << x << "," << y;
    }
    EXPECT_EQ(pixel(560, 142), 0);
}

TEST_F(Graphics, ColourTakesTheLowFourBitsOfTheNumber) {
    start_graphics();
    setcolor(20);
    line(0, 0, 0, 0);
    setcolor(-1);
    line(1, 0, 1, 0);
    EXPECT_EQ(pixel(0, 0), 4);
    EXPECT_EQ(pixel(1, 0), 15);
}

TEST_F(Graphics, InitgraphClearsTheScreenAndDrawsInWhite) {
    start_graphics();
    setcolor(9);
    line(0, 0, 639, 479);
    closegraph();
    start_graphics();  // black again, colour 15 again
    line(10, 10, 20, 10);
    EXPECT_EQ(set_pixels(9).size(), 0u);
    EXPECT_EQ(set_pixels(15).size(), 11u);
}

struct DriverCase {
    const char* name;
    bool write_file;
    std::string contents;
    int expected_driver;
};

void PrintTo(const DriverCase& c, std::ostream* os) {
    *os << c.name;
}

class DriverFile : public Graphics, public ::testing::WithParamInterface<DriverCase> {};

// A missing or foreign driver file leaves the library uninitialised: initgraph says why in the
// driver number, and the first drawing ends the program with the library's message.
TEST_P(DriverFile, MissingOrInvalidLeavesTheLibraryUninitialised) {
    const DriverCase c = GetParam();
    GameDir dir(false);
    if (c.write_file) dir.write("EGAVGA.BGI", c.contents);
    int driver_after = 0;
    const int status = run([&driver_after] {
        int driver = 0, mode = 0;
        detectgraph(driver, mode);
        initgraph(driver, mode, "");
        driver_after = driver;
        setcolor(14);
    });
    EXPECT_EQ(driver_after, c.expected_driver);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.text(), "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DriverFile,
                         ::testing::Values(DriverCase{"missing", false, "", gr_file_not_found},
                                           DriverCase{"empty", true, "", gr_invalid_driver},
                                           DriverCase{"foreign", true,
                                                      "pk\x08\x08"
                                                      "BGI Device Driver",
                                                      gr_invalid_driver},
                                           DriverCase{"other_version", true,
                                                      "Pelzak BGI driver EGAVGA\r\nversion 2\r\n",
                                                      gr_invalid_driver}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Graphics, DriverFilePathNamesTheFolderToReadItFrom) {
    GameDir dir(false);
    std::filesystem::create_directory("drivers");
    std::filesystem::copy_file(PELZAK_BGI_FILE, "drivers/EGAVGA.BGI");
    int driver = vga_driver, mode = vga_hi;
    initgraph(driver, mode, "drivers");
    EXPECT_EQ(driver, vga_driver);
    line(0, 0, 5, 0);
    EXPECT_EQ(pixel(5, 0), 15);
}

TEST_F(Graphics, EveryDrawingOperationOutsideGraphicsModeEndsTheProgram) {
    const std::vector<std::function<void()>> operations = {
        [] { setcolor(1); },          [] { line(0, 0, 1, 1); },      [] { rectangle(0, 0, 1, 1); },
        [] { outtextxy(0, 0, "x"); }, [] { settextstyle(0, 0, 2); },
    };
    for (const auto& operation : operations) {
        const std::size_t before = host.text().size();
        EXPECT_EQ(run(operation), 1);
        EXPECT_EQ(host.text().substr(before),
                  "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    }
}

// Text paints only the glyphs' set pixels, in the current colour, each as a size × size block;
// the pixels between stay as they were.
TEST_F(Graphics, TextPaintsOnlySetPixelsAtBothSizes) {
    const std::string text =
        "Aa\xA5\x88\xA2"
        "07";  // A a ą ł ó 0 7
    for (int size : {1, 2}) {
        start_graphics();
        setcolor(1);
        for (int y = 100; y < 100 + 16; y += 2)
            line(0, y, 639, y);  // every other row blue
        setcolor(14);
        settextstyle(0, 0, size);
        outtextxy(50, 100, text);
        closegraph();
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph& glyph = font_8x8[static_cast<unsigned char>(text[i])];
            for (int y = 0; y < 8 * size; ++y) {
                for (int x = 0; x < 8 * size; ++x) {
                    const bool set = glyph[y / size] & (0x80 >> (x / size));
                    const int px = 50 + static_cast<int>(i) * 8 * size + x;
                    const int py = 100 + y;
                    const int under = py % 2 == 0 ? 1 : 0;
                    ASSERT_EQ(pixel(px, py), set ? 14 : under)
                        << "size " << size << " char " << i << " at " << x << "," << y;
                }
            }
        }
        // Nothing beyond the text's cells.
        EXPECT_EQ(pixel(50 + static_cast<int>(text.size()) * 8 * size, 101), 0);
    }
}

// Text is cut at the screen's edges and after its first 255 bytes: the screen shows exactly the
// cells that lie on it. The full block (219) lights its whole cell.
TEST_F(Graphics, TextClipsAtTheScreenEdgeAndStopsAt255Bytes) {
    for (std::uint8_t row : font_8x8[0xDB])
        ASSERT_EQ(row, 0xFF);
    const std::string long_text(1000, '\xDB');
    start_graphics();
    setcolor(7);
    outtextxy(600, 476, long_text);        // five cells, their top four rows
    outtextxy(-32768, -32768, long_text);  // nothing on the screen
    outtextxy(-2000, 100, long_text);      // 255 cells end at x 39; 1000 would fill the row
    settextstyle(0, 0, 2);
    outtextxy(-10, 0, long_text);  // every column of the top 16 rows
    std::vector<std::pair<int, int>> expected;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if ((x >= 600 && y >= 476) || (x <= 39 && y >= 100 && y <= 107) || y <= 15)
                expected.emplace_back(x, y);
        }
    }
    EXPECT_EQ(set_pixels(7), expected);
    // The trace shows the 255 bytes that were drawn.
    std::string drawn;
    for (int i = 0; i < 255; ++i)
        drawn += "\\xDB";
    const std::vector<std::string> c = calls();
    EXPECT_NE(std::find(c.begin(), c.end(), "outtextxy 600 476 \"" + drawn + "\""), c.end());
}

}  // namespace
}  // namespace pelzak
