// Where the screen changed: the tiles that the drawing marks, the rectangles a host gets for
// them, and that no pixel a drawing call changes is ever left outside those rectangles.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "host_kit/screen_changes.h"
#include "pc/own/machine_core.h"
#include "pc/platform.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {

void PrintTo(const PixelRect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

namespace {

std::vector<PixelRect> rects_of(const ChangedRects& r) {
    return {r.rects().begin(), r.rects().end()};
}

struct MarkCase {
    std::string name;
    std::vector<PixelRect> marked;
    std::vector<PixelRect> expected;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class Marks : public ::testing::TestWithParam<MarkCase> {};

// Marked areas come back as whole tiles, a row's neighbours as one rectangle and a span repeated
// on the rows below it as one; what lies off the surface is cut away.
TEST_P(Marks, ComeBackAsTileRectangles) {
    ScreenChanges changes;
    for (const PixelRect& r : GetParam().marked)
        changes.mark(r);
    changes.settle(5);
    ChangedRects out;
    changes.changed_after(4, out);
    EXPECT_EQ(rects_of(out), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Marks,
    ::testing::Values(
        MarkCase{"OnePixel", {{17, 33, 1, 1}}, {{16, 32, 16, 16}}},
        MarkCase{"AcrossFourTiles", {{15, 15, 2, 2}}, {{0, 0, 32, 32}}},
        MarkCase{
            "TwoApartInOneRow", {{0, 0, 1, 1}, {100, 0, 1, 1}}, {{0, 0, 16, 16}, {96, 0, 16, 16}}},
        // An L: the column above the foot ends where the foot is wider.
        MarkCase{"LShape", {{0, 0, 16, 48}, {0, 48, 64, 16}}, {{0, 0, 16, 48}, {0, 48, 64, 16}}},
        // A step to the right below: two rectangles, the upper one closed at the step.
        MarkCase{
            "Staircase", {{0, 0, 32, 16}, {16, 16, 32, 16}}, {{0, 0, 32, 16}, {16, 16, 32, 16}}},
        MarkCase{"TwoColumnsSideBySideDown",
                 {{0, 0, 16, 64}, {48, 0, 16, 64}},
                 {{0, 0, 16, 64}, {48, 0, 16, 64}}},
        MarkCase{"WholeSurface", {{0, 0, 640, 480}}, {{0, 0, 640, 480}}},
        // The last column and row of tiles, and areas that end or start on a tile's edge.
        MarkCase{"LastTile", {{639, 479, 1, 1}}, {{624, 464, 16, 16}}},
        MarkCase{"RowAcrossTheSurface", {{0, 300, 640, 1}}, {{0, 288, 640, 16}}},
        MarkCase{"EndingOnATileEdge", {{1, 1, 15, 15}}, {{0, 0, 16, 16}}},
        MarkCase{"StartingOnATileEdge", {{16, 16, 16, 16}}, {{16, 16, 16, 16}}},
        MarkCase{"ColumnDownTheSurface", {{335, 0, 1, 480}}, {{320, 0, 16, 480}}},
        MarkCase{"CutAtTheEdges", {{-50, 470, 60, 100}}, {{0, 464, 16, 16}}},
        MarkCase{"OffTheSurface", {{640, 0, 10, 10}, {-20, -20, 20, 20}, {0, 0, 0, 5}}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ScreenChanges, OnlyTilesStampedAfterTheGenerationAsked) {
    ScreenChanges changes;
    changes.mark({0, 0, 1, 1});
    changes.settle(1);
    changes.mark({32, 0, 1, 1});
    changes.settle(2);
    changes.mark({64, 0, 1, 1});
    changes.mark({0, 0, 1, 1});  // touched again later
    changes.settle(3);
    ChangedRects out;
    changes.changed_after(2, out);
    EXPECT_EQ(rects_of(out), (std::vector<PixelRect>{{0, 0, 16, 16}, {64, 0, 16, 16}}));
    out.clear();
    changes.changed_after(3, out);
    EXPECT_TRUE(out.empty());
}

// A host that looks before the marks are settled still finds them, whatever generation it asks
// after; once settled, they belong to that generation and to no earlier look.
TEST(ScreenChanges, MarksNotYetSettledCountAsChanged) {
    ScreenChanges changes;
    changes.mark({0, 0, 1, 1});
    changes.settle(7);
    changes.mark({100, 100, 1, 1});
    const std::vector<std::pair<std::uint64_t, std::vector<PixelRect>>> looks = {
        {0, {{0, 0, 16, 16}, {96, 96, 16, 16}}},
        {7, {{96, 96, 16, 16}}},
        {1000, {{96, 96, 16, 16}}},
    };
    for (const auto& [asked, expected] : looks) {
        ChangedRects out;
        changes.changed_after(asked, out);
        EXPECT_EQ(rects_of(out), expected) << "after " << asked;
    }
    changes.settle(9);
    ChangedRects after_seven;
    changes.changed_after(7, after_seven);
    EXPECT_EQ(rects_of(after_seven), (std::vector<PixelRect>{{96, 96, 16, 16}}));
    ChangedRects after_nine;
    changes.changed_after(9, after_nine);
    EXPECT_TRUE(after_nine.empty());
}

// Drawing what the screen already shows (a game draws its whole snake again every turn) reports
// nothing; a call that changes some pixels reports only their tiles, whatever else it covered.
TEST(ScreenChanges, OnlyPixelsThatChangeAreReported) {
    test::GameDir dir;
    std::vector<std::vector<PixelRect>> seen;
    const auto run = test::run_with("", [&seen] {
        int driver = vga_driver;
        int mode = vga_hi;
        initgraph(driver, mode, "");
        const auto cell = [](int colour) {
            setcolor(colour);
            for (int y = 100; y < 121; ++y)
                line(100, y, 120, y);
            line(121, 100, 121, 120);
            rectangle(300, 300, 340, 330);
            outtextxy(400, 50, "Wynik");
        };
        Screen& screen = core().screen;
        cell(14);
        key_pressed();  // a look at the screen: what was drawn so far is settled
        const auto report = [&screen, &seen](const auto& draw) {
            const std::uint64_t generation = screen.generation;
            draw();
            ChangedRects out;
            screen.changes.changed_after(generation, out);
            seen.push_back(rects_of(out));
        };
        report([&cell] { cell(14); });
        report([] {
            setcolor(2);
            line(60, 110, 120, 110);  // over the cell, and black pixels to its left
            setcolor(14);
            line(60, 110, 120, 110);
        });
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(seen, (std::vector<std::vector<PixelRect>>{{}, {{48, 96, 80, 16}}}));
}

// More separate pieces than a frame takes: one rectangle around them all, nothing lost.
TEST(ScreenChanges, TooManyPiecesBecomeTheirBounds) {
    ScreenChanges changes;
    for (int r = 2; r < 20; r += 2) {
        for (int c = 3; c < 30; c += 2)
            changes.mark({c * 16, r * 16, 1, 1});
    }
    changes.settle(1);
    ChangedRects out;
    changes.changed_after(0, out);
    EXPECT_EQ(rects_of(out), (std::vector<PixelRect>{{48, 32, 27 * 16, 17 * 16}}));
}

struct AddCase {
    std::string name;
    std::vector<PixelRect> added;
    std::vector<PixelRect> expected;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class Adds : public ::testing::TestWithParam<AddCase> {};

// Overlapping rectangles whose union wastes nothing beyond their overlap become one; others stay
// apart, so that no more is drawn than changed.
TEST_P(Adds, MergeOnlyWhatCostsNothingExtra) {
    ChangedRects r;
    for (const PixelRect& a : GetParam().added)
        r.add(a);
    EXPECT_EQ(rects_of(r), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Adds,
    ::testing::Values(
        AddCase{"ArrowOneStepOn", {{100, 100, 16, 16}, {101, 101, 16, 16}}, {{100, 100, 17, 17}}},
        AddCase{"ArrowFarAway",
                {{100, 100, 16, 16}, {300, 50, 16, 16}},
                {{100, 100, 16, 16}, {300, 50, 16, 16}}},
        AddCase{
            "Cross", {{0, 40, 100, 10}, {45, 0, 10, 100}}, {{0, 40, 100, 10}, {45, 0, 10, 100}}},
        AddCase{"InsideAnother", {{0, 0, 64, 64}, {10, 10, 5, 5}}, {{0, 0, 64, 64}}},
        // The third joins the first two once they are one.
        AddCase{"Chain", {{0, 0, 16, 16}, {32, 0, 16, 16}, {8, 0, 32, 16}}, {{0, 0, 48, 16}}},
        AddCase{"Empty", {{5, 5, 0, 9}}, {}}),
    [](const auto& info) { return info.param.name; });

bool covered(const ChangedRects& r, int x, int y) {
    for (const PixelRect& a : r.rects()) {
        if (x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h) return true;
    }
    return false;
}

// Every drawing call, on and off the screen's edges: each pixel it changed lies inside what the
// changes since the call before report, so a host that redraws only those never shows a stale
// pixel.
TEST(ScreenChanges, EveryPixelADrawingChangesIsReported) {
    test::GameDir dir;
    std::vector<std::string> uncovered;
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"initgraph",
         [] {
             int driver = vga_driver;
             int mode = vga_hi;
             initgraph(driver, mode, "");
         }},
        {"diagonal", [] { line(3, 470, 600, 20); }},
        {"steep off the edge", [] { line(-40, -90, 30, 700); }},
        {"horizontal", [] { line(639, 100, -5, 100); }},
        {"vertical", [] { line(300, 479, 300, 0); }},
        {"rectangle", [] { rectangle(620, 460, 10, 12); }},
        {"rectangle off the edge", [] { rectangle(-3, -3, 700, 500); }},
        {"text", [] { outtextxy(100, 200, "Pe\xB3zak \x10\x11"); }},
        {"large text",
         [] {
             settextstyle(0, 0, 4);
             outtextxy(590, 450, "WW");
         }},
        {"text from the left edge", [] { outtextxy(-20, 5, "Tw\xA2j wynik"); }},
    };
    const auto run = test::run_with("", [&] {
        Screen& screen = core().screen;
        int colour = 1;
        for (const auto& [name, call] : calls) {
            const auto before = screen.pixels;
            const std::uint64_t generation = screen.generation;
            if (screen.graphics_on) setcolor(colour++);
            call();
            ChangedRects reported;
            screen.changes.changed_after(generation, reported);
            int missed = 0;
            for (int y = 0; y < screen_height; ++y) {
                for (int x = 0; x < screen_width; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y) * screen_width + x;
                    if (before[i] != screen.pixels[i] && !covered(reported, x, y)) ++missed;
                }
            }
            if (missed > 0) uncovered.push_back(name + ": " + std::to_string(missed));
        }
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(uncovered, std::vector<std::string>{});
}

}  // namespace
}  // namespace pelzak
