// The board's drawing: squares, connectors and the tail's erasing, pixel for pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board.h"
#include "game_run.h"
#include "pc/graphics.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/trace_reading.h"

namespace pelzak {

// Where a test's listing shows a cell; beside CellPos, for the printer to find.
void PrintTo(const CellPos& c, std::ostream* os) {
    *os << "column " << int{c.column} << ", row " << int{c.row};
}

namespace {

using test::cell_colour;
using test::GameDir;
using test::run_with;

struct Snake {
    Board board;
    CellPos tail;
    CellPos head;
};

// Links the cells in order, from the tail (first) to the head (last).
Snake snake_of(const std::vector<CellPos>& cells) {
    Snake s;
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        s.board.at(cells[i]) = link_to(cells[i + 1]);
    s.tail = cells.front();
    s.head = cells.back();
    return s;
}

// Every pixel of the rectangle has the colour.
bool filled(const sim::SimRun& run, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (run.pixel(x, y) != colour) return false;
    return true;
}

// The calls after graphics mode has started, without their times.
std::vector<std::string> calls_after_start(const sim::SimRun& run) {
    const std::vector<std::string> calls = test::calls_of(run);
    const std::size_t start = test::index_of(calls, "initgraph 9 2 \"\"");
    if (start == calls.size()) return {};
    return {calls.begin() + static_cast<long>(start) + 1, calls.end()};
}

std::string line_call(int x1, int y1, int x2, int y2) {
    return "line " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) +
           " " + std::to_string(y2);
}

// Cell (c, r) is the square from x 22c - 12, y 22r - 12, 21 pixels a side: its colour, then one
// line per row from the top.
std::vector<std::string> square_calls(CellPos pos, int colour) {
    std::vector<std::string> calls{"setcolor " + std::to_string(colour)};
    const int left = 22 * pos.column - 12;
    const int top = 22 * pos.row - 12;
    for (int y = top; y <= top + 20; ++y)
        calls.push_back(line_call(left, y, left + 20, y));
    return calls;
}

int count_colour(const sim::SimRun& run, int colour) {
    int n = 0;
    for (std::uint8_t p : run.screen.pixels)
        n += p == colour;
    return n;
}

class DrawCell : public ::testing::TestWithParam<CellPos> {};

TEST_P(DrawCell, FillsTheSquareWithTwentyOneRowsTopFirstAndKeepsTheColour) {
    GameDir dir;
    const CellPos pos = GetParam();
    const auto run = run_with("", [pos] {
        graphics_switch("start");
        draw_cell(pos, 13);
        line(0, 0, 0, 0);  // in the colour draw_cell left
    });
    ASSERT_EQ(run.status, 0);
    const int left = 22 * pos.column - 12;
    const int top = 22 * pos.row - 12;
    EXPECT_TRUE(filled(run, left, top, left + 20, top + 20, 13));
    EXPECT_EQ(run.pixel(0, 0), 13);
    EXPECT_EQ(count_colour(run, 13), 21 * 21 + 1);
    std::vector<std::string> expected = square_calls(pos, 13);
    expected.insert(expected.end(), {"line 0 0 0 0", "exit 0"});
    EXPECT_EQ(calls_after_start(run), expected);
}

INSTANTIATE_TEST_SUITE_P(Corners, DrawCell,
                         ::testing::Values(CellPos{1, 1}, CellPos{21, 21}, CellPos{1, 21},
                                           CellPos{7, 3}),
                         [](const auto& info) {
                             return "column_" + std::to_string(info.param.column) + "_row_" +
                                    std::to_string(info.param.row);
                         });

struct PairCase {
    const char* name;
    CellPos previous;  // toward the tail
    CellPos current;
    int left, top, right, bottom;  // the solid block the two squares and the connector make
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class NeighbourPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(NeighbourPair, FormsOneSolidBlockWithNothingAround) {
    GameDir dir;
    const PairCase c = GetParam();
    const auto run = run_with("", [c] {
        graphics_switch("start");
        const Snake s = snake_of({c.previous, c.current});
        draw_snake(s.board, s.tail, s.head);
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(filled(run, c.left, c.top, c.right, c.bottom, 14));
    const int area = (c.right - c.left + 1) * (c.bottom - c.top + 1);
    EXPECT_EQ(area, 43 * 21);
    EXPECT_EQ(count_colour(run, 14), area);
}

INSTANTIATE_TEST_SUITE_P(
    FourWays, NeighbourPair,
    ::testing::Values(PairCase{"later_right", {5, 7}, {6, 7}, 98, 142, 140, 162},
                      PairCase{"later_left", {6, 7}, {5, 7}, 98, 142, 140, 162},
                      PairCase{"later_below", {5, 7}, {5, 8}, 98, 142, 118, 184},
                      PairCase{"later_above", {5, 8}, {5, 7}, 98, 142, 118, 184}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConnectorCase {
    const char* name;
    CellPos previous;
    CellPos current;
    int x1, y1, x2, y2;  // the one connector line drawn
};

void PrintTo(const ConnectorCase& c, std::ostream* os) {
    *os << c.name;
}

class ConnectorTable : public ::testing::TestWithParam<ConnectorCase> {};

// A link to a diagonal cell (never made by the game) shows the order: the column tests come
// before the row tests, so such a pair gets a vertical connector only.
TEST_P(ConnectorTable, DrawsTheFirstMatchingLineAfterTheTailSquare) {
    GameDir dir;
    const ConnectorCase c = GetParam();
    const auto run = run_with("", [c] {
        graphics_switch("start");
        Board board;
        board.at(c.previous) = link_to(c.current);
        draw_snake(board, c.previous, c.current);
    });
    ASSERT_EQ(run.status, 0);
    // The snake's colour, the tail's square, the connector, the head's square.
    std::vector<std::string> expected{"setcolor 14"};
    test::append(expected, square_calls(c.previous, 14));
    expected.push_back(line_call(c.x1, c.y1, c.x2, c.y2));
    test::append(expected, square_calls(c.current, 14));
    expected.push_back("exit 0");
    EXPECT_EQ(calls_after_start(run), expected);
    EXPECT_EQ(count_colour(run, 14), 2 * 21 * 21 + 21);
}

INSTANTIATE_TEST_SUITE_P(
    InOrder, ConnectorTable,
    ::testing::Values(ConnectorCase{"column_greater", {5, 5}, {6, 5}, 119, 98, 119, 118},
                      ConnectorCase{"column_smaller", {7, 5}, {6, 5}, 141, 98, 141, 118},
                      ConnectorCase{"row_greater", {6, 4}, {6, 5}, 120, 97, 140, 97},
                      ConnectorCase{"row_smaller", {6, 6}, {6, 5}, 120, 119, 140, 119},
                      ConnectorCase{"diagonal_down_right", {5, 4}, {6, 5}, 119, 98, 119, 118},
                      ConnectorCase{"diagonal_up_left", {7, 6}, {6, 5}, 141, 98, 141, 118}),
    [](const auto& info) { return std::string(info.param.name); });

// A snake bent round a square of four cells, and the food beside it: the gaps between
// segments that are not consecutive, the food's gaps and the crossing point stay black.
TEST(DrawSnake, JoinsOnlyConsecutiveSegmentsAndNeverTheFood) {
    GameDir dir;
    const auto run = run_with("", [] {
        graphics_switch("start");
        // (2,2) -> (3,2) -> (3,3) -> (2,3): (2,2) and (2,3) touch but are not consecutive.
        const Snake s = snake_of({{2, 2}, {3, 2}, {3, 3}, {2, 3}});
        draw_cell({4, 2}, 14);  // the food, right of (3,2)
        draw_snake(s.board, s.tail, s.head);
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(test::gap_colour(run, {2, 2}, {3, 2}), 14);
    EXPECT_EQ(test::gap_colour(run, {3, 2}, {3, 3}), 14);
    EXPECT_EQ(test::gap_colour(run, {3, 3}, {2, 3}), 14);
    EXPECT_EQ(test::gap_colour(run, {2, 2}, {2, 3}), 0);
    EXPECT_EQ(test::gap_colour(run, {3, 2}, {4, 2}), 0);
    EXPECT_EQ(run.pixel(22 * 2 + 9, 22 * 2 + 9), 0);  // where gap column and gap row cross
    EXPECT_EQ(count_colour(run, 14), 5 * 21 * 21 + 3 * 21);
}

struct TailCase {
    const char* name;
    std::vector<CellPos> snake;  // tail first
};

void PrintTo(const TailCase& c, std::ostream* os) {
    *os << c.name;
}

class EraseTail : public ::testing::TestWithParam<TailCase> {};

// Over a background of colour 9, the tail's square and its four gap lines become black, also
// outside the board at its edge; the crossing points and the rest of the picture stay.
TEST_P(EraseTail, BlanksTheSquareAndItsFourGapsAndReturnsTheNextSegment) {
    GameDir dir;
    const TailCase c = GetParam();
    Snake s = snake_of(c.snake);
    CellPos new_tail;
    Cell old_cell{99, 99};
    const auto run = run_with("", [&] {
        graphics_switch("start");
        setcolor(9);
        for (int y = 2; y <= 478; ++y)
            line(2, y, 478, y);
        draw_snake(s.board, s.tail, s.head);
        new_tail = erase_tail(s.board, s.tail);
        old_cell = s.board.at(c.snake[0]);
    });
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(new_tail, c.snake[1]);
    EXPECT_EQ(old_cell, empty_cell);
    const int x = 22 * c.snake[0].column - 12;
    const int y = 22 * c.snake[0].row - 12;
    EXPECT_TRUE(filled(run, x, y, x + 20, y + 20, 0));
    EXPECT_TRUE(filled(run, x - 1, y, x - 1, y + 20, 0));    // left gap
    EXPECT_TRUE(filled(run, x + 21, y, x + 21, y + 20, 0));  // right gap
    EXPECT_TRUE(filled(run, x, y - 1, x + 20, y - 1, 0));    // top gap
    EXPECT_TRUE(filled(run, x, y + 21, x + 20, y + 21, 0));  // bottom gap
    for (int cx : {x - 1, x + 21})
        for (int cy : {y - 1, y + 21})
            EXPECT_EQ(run.pixel(cx, cy), 9) << cx << ", " << cy;
    EXPECT_EQ(count_colour(run, 0), 21 * 21 + 4 * 21 + /* frame area outside 2..478 */
                                        (640 * 480 - 477 * 477));
    for (std::size_t i = 1; i < c.snake.size(); ++i)
        EXPECT_EQ(cell_colour(run, c.snake[i]), 14);
    EXPECT_EQ(test::gap_colour(run, c.snake[1], c.snake[2]), 14);
}

INSTANTIATE_TEST_SUITE_P(
    EdgesAndCorners, EraseTail,
    ::testing::Values(TailCase{"bottom_left_corner", {{1, 21}, {2, 21}, {2, 20}, {1, 20}}},
                      TailCase{"top_right_corner", {{21, 1}, {21, 2}, {20, 2}, {20, 1}}},
                      TailCase{"top_edge", {{11, 1}, {12, 1}, {12, 2}, {11, 2}, {10, 2}}},
                      TailCase{"right_edge", {{21, 11}, {21, 10}, {20, 10}, {20, 11}}},
                      TailCase{"inside", {{5, 5}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {5, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
