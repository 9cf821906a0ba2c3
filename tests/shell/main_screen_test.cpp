/*
 * Runs the program in a simulator and checks the main screen from two sides: the traced drawing
 * calls, with their colours and order, and the pixels left at the end. The best name and score
 * come from settings in the game folder, so they must be written before the run starts. Two
 * further tests measure the credit texts and compare the blanking of the play area with a screen
 * filled beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/platform.h"
#include "screen/play_area.h"
#include "shell/expected_screen.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"
#include "support/sim_run.h"
#include "support/trace_reading.h"

namespace pelzak {
namespace {

using test::call_with_text;
using test::GameDir;

struct BestCase {
    const char* name;
    std::string best_name;
    int best_score;
    // Written out in full, not built from best_score, so that the program's own formatting is
    // tested: -45 must come out as "z wyn. -45".
    std::string score_line;
};

void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class MainScreen : public ::testing::TestWithParam<BestCase> {};

// The text of the call that draws at this place.
std::string credit_text(const std::vector<std::string>& calls, const std::string& place) {
    // The space after the place keeps a longer number from matching, and the search at position 0
    // accepts only calls that begin this way. The first match wins; with none the result is empty.
    for (const auto& c : calls)
        if (c.rfind("outtextxy " + place + " ", 0) == 0) return test::text_of(c);
    return {};
}

// The nineteen drawing steps in their order and colours; then the whole screen as the menu
// leaves it when Esc comes first: nothing else is drawn, the score box stays empty.
TEST_P(MainScreen, DrawsTheFurnitureAndTheBestResultFromTheSettings) {
    const BestCase& c = GetParam();
    GameDir dir;
    dir.write_settings("Tak", 5, 3, c.best_name, c.best_score);
    const sim::SimRun run = sim::run_sim("key Esc");
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> calls = test::calls_of(run);

    // A missing initgraph makes index_of return calls.size(), so the range is empty and the
    // comparison fails without reading past the end.
    const std::size_t from = test::index_of(calls, "initgraph 9 2 \"\"") + 1;
    const std::size_t to = test::index_of(calls, "setcolor 4", from);
    const std::vector<std::string> expected{
        "14 rectangle 1 1 639 479",
        "14 line 479 1 479 479",
        "14 " + call_with_text("outtextxy 520 10", "Tw\xA2j wynik"),
        "14 rectangle 479 30 639 60",
        "14 " + call_with_text("outtextxy 530 105", "* MENU *"),
        "14 line 515 120 605 120",
        "14 " + call_with_text("outtextxy 515 140", "1. Nowa gra"),
        "14 " + call_with_text("outtextxy 515 160", "2. Poziom"),
        "14 " + call_with_text("outtextxy 515 180", "3. Opcje"),
        "14 " + call_with_text("outtextxy 515 200", "4. Pomoc"),
        "14 " + call_with_text("outtextxy 515 220", "5. Koniec"),
        "14 " + call_with_text("outtextxy 500 300", "Najlepszy wynik"),
        "7 " + call_with_text("outtextxy 500 330", c.best_name),
        "7 " + call_with_text("outtextxy 500 350", c.score_line),
        "14 rectangle 479 320 639 370",
        "14 " + call_with_text("outtextxy 500 390", "Pelzak ver. 1.0"),
        "14 " + call_with_text("outtextxy 535 410", "Autor :"),
        "14 " + call_with_text("outtextxy 495 430", test::author_line),
        "3 " + call_with_text("outtextxy 485 450", test::contact_line),
    };
    // 15 is the colour before any setcolor. No expected step has it, so a drawing made before
    // setcolor 14 would show up as a mismatch.
    EXPECT_EQ(test::drawing_steps(calls, from, to, 15), expected);

    test::ExpectedScreen screen = test::main_screen_picture(c.best_name, c.score_line);
    test::add_highlight(screen, 135);
    EXPECT_TRUE(test::screen_matches(run, screen));
}

// A character is 8 pixels wide: 17 of them from x 500 end at 500 + 136 - 1 = 635, inside the
// panel, while 255 run far past the screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainScreen,
    ::testing::Values(
        BestCase{"start_values", "", 0, "z wyn. 0"},
        BestCase{"name_and_score", "Kowalski", 123, "z wyn. 123"},
        BestCase{"polish_letters", "\x9Dukasz W\xA2jcik", 4711, "z wyn. 4711"},  // "Łukasz Wójcik"
        BestCase{"seventeen_characters_end_inside", "Zbigniew Kowalski", 32767, "z wyn. 32767"},
        BestCase{"negative_score", "Ala", -45, "z wyn. -45"},
        // Runs over the frame's right edge; the best result box then redraws that edge.
        BestCase{"name_of_255_bytes", std::string(255, '\xDB'), 7, "z wyn. 7"}),
    [](const auto& info) { return std::string(info.param.name); });

// The author and contact lines name the project and end inside the side panel (x 480 to 638).
TEST(MainScreenCredits, NameTheProjectAndFitTheSidePanel) {
    GameDir dir;
    dir.write_settings("Tak", 5, 3, "", 0);
    const std::vector<std::string> calls = test::calls_of(sim::run_sim("key Esc"));
    struct Line {
        int x;
        std::string text;
    };
    for (const Line& line :
         {Line{495, credit_text(calls, "495 430")}, Line{485, credit_text(calls, "485 450")}}) {
        EXPECT_FALSE(line.text.empty());
        EXPECT_NE(line.text.find("elzak"), std::string::npos) << line.text;
        // The last pixel of n characters is x + 8n - 1, so 18 characters fit from 495 (up to 638)
        // and 19 from 485 (up to 636).
        EXPECT_LE(line.x + 8 * static_cast<int>(line.text.size()) - 1, 638) << line.text;
    }
}

// Blanks exactly x and y 2 to 478 with one line per row, top down, and leaves colour 0.
TEST(ClearPlayArea, BlanksThePlayAreaAndNothingElse) {
    GameDir dir;
    // -1 is no drawing colour, so the check on it fails if the body never gets that far.
    int colour_after = -1;
    const sim::SimRun run = test::run_with("", [&] {
        graphics_switch("start");
        setcolor(15);
        // Filling the screen with 15 first makes a blanked pixel visible wherever it lies.
        for (int y = 0; y < screen_height; ++y)
            line(0, y, screen_width - 1, y);
        clear_play_area();
        colour_after = drawing_colour();
    });
    ASSERT_EQ(run.status, 0);
    test::ExpectedScreen expected;
    expected.area(0, 0, 639, 479, 15);
    // The later area overrides the earlier one: rows 0, 1 and 479 and the columns right of 478
    // keep colour 15.
    expected.area(2, 2, 478, 478, 0);
    EXPECT_TRUE(test::screen_matches(run, expected));
    EXPECT_EQ(colour_after, 0);

    const std::vector<std::string> calls = test::calls_of(run);
    std::vector<std::string> expected_calls = test::clear_play_area_calls();
    expected_calls.push_back("exit 0");
    // The fill used colour 15, so the first setcolor 0 belongs to clear_play_area.
    const std::size_t first = test::index_of(calls, "setcolor 0");
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(first), calls.end()),
              expected_calls);
}

}  // namespace
}  // namespace pelzak
