#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/font_8x8.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

std::vector<std::pair<int, int>> set_pixels(const sim::SimRun& run, int colour) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            if (run.pixel(x, y) == colour) pixels.emplace_back(x, y);
        }
    }
    return pixels;
}

struct Segment {
    int x1, y1, x2, y2;
};

class LineOctants : public ::testing::TestWithParam<Segment> {};

// A line holds both end points, one pixel for each step along its longer axis, every pixel
// within half a pixel of the ideal line, and nothing else.
TEST_P(LineOctants, DrawsOnePixelPerMajorStepCloseToTheIdealLine) {
    GameDir dir;
    const Segment s = GetParam();
    const auto run = run_with("", [s] {
        graphics_switch("start");
        setcolor(15);
        line(s.x1, s.y1, s.x2, s.y2);
    });
    ASSERT_EQ(run.status, 0);
    const auto pixels = set_pixels(run, 15);
    const int dx = std::abs(s.x2 - s.x1);
    const int dy = std::abs(s.y2 - s.y1);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    EXPECT_EQ(run.pixel(s.x1, s.y1), 15);
    EXPECT_EQ(run.pixel(s.x2, s.y2), 15);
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

TEST(Clipping, LinesThatLeaveTheScreenKeepTheirOnScreenPixelsAndWriteNothingElse) {
    GameDir dir;
    const auto run = run_with("", [] {
        graphics_switch("start");
        setcolor(2);
        line(-100, 240, 800, 240);    // across the whole width
        line(-50, -50, 50, 50);       // in from the top-left corner
        line(-32768, 10, 32767, 10);  // the extremes of the coordinates
        line(700, -5, 900, 600);      // wholly off the screen
        rectangle(-20, 400, 2000, 2000);
        setcolor(3);
        line(100000, 20, 100010, 20);
    });
    ASSERT_EQ(run.status, 0);
    for (int x = 0; x < screen_width; ++x) {
        EXPECT_EQ(run.pixel(x, 240), 2);
        EXPECT_EQ(run.pixel(x, 10), 2);
        EXPECT_EQ(run.pixel(x, 400), 2);
    }
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(run.pixel(i, i), 2);
    // Row 240, row 10, row 400, and the diagonal's 51 pixels minus its crossings with the rows.
    // Rows 240, 10 and 400, and the diagonal's 51 pixels less the one it shares with row 10.
    EXPECT_EQ(set_pixels(run, 2).size(), 3u * 640 + 51 - 1);
    EXPECT_TRUE(set_pixels(run, 3).empty());  // 100000 is -31072 as a 16-bit coordinate
}

TEST(Rectangle, DrawsTheFourSidesOnly) {
    GameDir dir;
    const auto run = run_with("", [] {
        graphics_switch("start");
        setcolor(4);
        rectangle(510, 135, 610, 150);
    });
    const auto pixels = set_pixels(run, 4);
    EXPECT_EQ(pixels.size(), 2u * 101 + 2u * 14);
    for (auto [x, y] : pixels) {
        EXPECT_TRUE(x == 510 || x == 610 || y == 135 || y == 150) << x << "," << y;
    }
    EXPECT_EQ(run.pixel(560, 142), 0);
}

TEST(Colour, TakesTheLowFourBitsOfTheNumber) {
    GameDir dir;
    const auto run = run_with("", [] {
        graphics_switch("start");
        setcolor(20);
        line(0, 0, 0, 0);
        setcolor(-1);
        line(1, 0, 1, 0);
    });
    EXPECT_EQ(run.pixel(0, 0), 4);
    EXPECT_EQ(run.pixel(1, 0), 15);
}

TEST(Defaults, InitgraphClearsTheScreenAndDrawsInWhite) {
    GameDir dir;
    const auto run = run_with("", [] {
        graphics_switch("start");
        setcolor(9);
        line(0, 0, 639, 479);
        graphics_switch("stop");
        graphics_switch("start");  // black again, colour 15 again
        line(10, 10, 20, 10);
    });
    EXPECT_EQ(set_pixels(run, 9).size(), 0u);
    EXPECT_EQ(set_pixels(run, 15).size(), 11u);
}

struct DriverCase {
    const char* name;
    bool write_file;
    std::string contents;
    int expected_driver;
};

class DriverFile : public ::testing::TestWithParam<DriverCase> {};

// A missing or foreign driver file leaves the library uninitialised: initgraph says why in the
// driver number, and the first drawing ends the program with the library's message.
TEST_P(DriverFile, MissingOrInvalidLeavesTheLibraryUninitialised) {
    const DriverCase c = GetParam();
    GameDir dir(false);
    if (c.write_file) dir.write("EGAVGA.BGI", c.contents);
    int driver_after = 0;
    const auto run = run_with("", [&driver_after] {
        int driver = 0, mode = 0;
        detectgraph(driver, mode);
        initgraph(driver, mode, "");
        driver_after = driver;
        setcolor(14);
    });
    EXPECT_EQ(driver_after, c.expected_driver);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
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

TEST(DriverFile, PathNamesTheFolderToReadItFrom) {
    GameDir dir(false);
    std::filesystem::create_directory("drivers");
    std::filesystem::copy_file(PELZAK_BGI_FILE, "drivers/EGAVGA.BGI");
    int driver_after = 0;
    const auto run = run_with("", [&driver_after] {
        int driver = vga_driver, mode = vga_hi;
        initgraph(driver, mode, "drivers");
        driver_after = driver;
        line(0, 0, 5, 0);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(driver_after, vga_driver);
}

TEST(NotInitialised, EveryDrawingOperationEndsTheProgram) {
    GameDir dir;
    const std::vector<std::function<void()>> operations = {
        [] { setcolor(1); },          [] { line(0, 0, 1, 1); },      [] { rectangle(0, 0, 1, 1); },
        [] { outtextxy(0, 0, "x"); }, [] { settextstyle(0, 0, 2); },
    };
    for (const auto& operation : operations) {
        const auto run = run_with("", operation);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.text, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    }
}

// Text paints only the glyphs' set pixels, in the current colour, each as a size × size block;
// the pixels between stay as they were.
TEST(Text, PaintsOnlySetPixelsAtBothSizes) {
    GameDir dir;
    const std::string text =
        "Aa\xA5\x88\xA2"
        "07";  // A a ą ł ó 0 7
    for (int size : {1, 2}) {
        const auto run = run_with("", [&text, size] {
            graphics_switch("start");
            setcolor(1);
            for (int y = 100; y < 100 + 16; y += 2)
                line(0, y, 639, y);  // every other row blue
            setcolor(14);
            settextstyle(0, 0, size);
            outtextxy(50, 100, text);
        });
        ASSERT_EQ(run.status, 0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            const Glyph& glyph = font_8x8[static_cast<unsigned char>(text[i])];
            for (int y = 0; y < 8 * size; ++y) {
                for (int x = 0; x < 8 * size; ++x) {
                    const bool set = glyph[y / size] & (0x80 >> (x / size));
                    const int px = 50 + static_cast<int>(i) * 8 * size + x;
                    const int py = 100 + y;
                    const int under = py % 2 == 0 ? 1 : 0;
                    ASSERT_EQ(run.pixel(px, py), set ? 14 : under)
                        << "size " << size << " char " << i << " at " << x << "," << y;
                }
            }
        }
        // Nothing beyond the text's cells.
        EXPECT_EQ(run.pixel(50 + static_cast<int>(text.size()) * 8 * size, 101), 0);
    }
}

TEST(Text, ClipsAtTheScreenEdgeAndStopsAt255Bytes) {
    GameDir dir;
    const std::string long_text(1000, '\xDB');  // the full block
    const auto run = run_with("", [&long_text] {
        graphics_switch("start");
        setcolor(7);
        outtextxy(600, 476, long_text);
        outtextxy(-32768, -32768, long_text);
        settextstyle(0, 0, 2);
        outtextxy(-10, 0, long_text);
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(std::string::npos, run.trace[3].find("outtextxy 600 476"));
    // The trace shows the 255 bytes that were drawn.
    EXPECT_EQ(run.trace[3].size(), std::string("0.000 outtextxy 600 476 \"\"").size() + 255 * 4);
}

}  // namespace
}  // namespace pelzak
