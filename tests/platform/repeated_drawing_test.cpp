#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/platform.h"
#include "shell/program.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

constexpr int red = 4;
constexpr int green = 2;
constexpr int black = 0;

struct Step {
    enum What { draw_line, draw_rect, draw_text, set_colour, set_size, poll, wait, restart } what;
    int a = 0, b = 0, c = 0, d = 0;
    const char* text = "";
};

// The steps as a program would make them; with passes false, without the polls and waits that
// end the passes, so every call is painted as it comes.
void play(const std::vector<Step>& steps, bool passes) {
    graphics_switch("start");
    for (const Step& s : steps) {
        switch (s.what) {
            case Step::draw_line:
                line(s.a, s.b, s.c, s.d);
                break;
            case Step::draw_rect:
                rectangle(s.a, s.b, s.c, s.d);
                break;
            case Step::draw_text:
                outtextxy(s.a, s.b, s.text);
                break;
            case Step::set_colour:
                setcolor(s.a);
                break;
            case Step::set_size:
                settextstyle(0, 0, s.a);
                break;
            case Step::poll:
                if (passes) key_pressed();
                break;
            case Step::wait:
                if (passes) delay_ms(1);
                break;
            case Step::restart:
                graphics_switch("stop");
                graphics_switch("start");
                break;
        }
    }
}

struct PassCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

class RepeatedPasses : public ::testing::TestWithParam<PassCase> {};

// The steps with their first pass made twice before them: a pass is held back only once the
// one before it came twice in a row, so this way the case's own passes meet a recorded pass.
std::vector<Step> first_pass_twice_before(const std::vector<Step>& steps) {
    const auto ends_pass = [](const Step& s) {
        return s.what == Step::poll || s.what == Step::wait;
    };
    const auto first_end = std::find_if(steps.begin(), steps.end(), ends_pass);
    const auto first =
        std::vector<Step>(steps.begin(), first_end == steps.end() ? first_end : first_end + 1);
    std::vector<Step> out = first;
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), steps.begin(), steps.end());
    return out;
}

// A pass that repeats the previous one is not painted again; whatever a pass repeats only in
// part, or departs from, the screen ends as if every call had been painted as it came: for the
// steps as they are and for them after their first pass has come twice.
TEST_P(RepeatedPasses, LeaveTheScreenAsPaintingEveryCallWould) {
    GameDir dir;
    for (const bool repeated_first : {false, true}) {
        const std::vector<Step> steps =
            repeated_first ? first_pass_twice_before(GetParam().steps) : GetParam().steps;
        const auto in_passes = run_with("", [&steps] { play(steps, true); });
        const auto painted = run_with("", [&steps] { play(steps, false); });
        ASSERT_EQ(in_passes.status, 0);
        EXPECT_TRUE(in_passes.screen.pixels == painted.screen.pixels)
            << (repeated_first ? "after the first pass twice" : "as they are");
    }
}

Step say(int x, int y, const char* text) {
    Step s{Step::draw_text, x, y};
    s.text = text;
    return s;
}

const Step to_red{Step::set_colour, red}, to_black{Step::set_colour, black},
    to_green{Step::set_colour, green};
const Step dot10{Step::draw_line, 10, 10, 10, 10};
const Step poll{Step::poll}, wait{Step::wait}, restart{Step::restart};

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedPasses,
    ::testing::Values(
        // Red then black on one pixel; the next pass paints only the red.
        PassCase{"start_of_the_previous_pass",
                 {to_red, dot10, to_black, dot10, poll, to_red, dot10, poll}},
        PassCase{"departing_after_a_part",
                 {to_red, dot10, to_black, dot10, poll, to_red, dot10, to_green, dot10, poll}},
        PassCase{"whole_repeat_and_more",
                 {to_red, dot10, poll, to_red, dot10, to_black, dot10, poll}},
        PassCase{"repeat_then_its_start",
                 {to_red, dot10, to_black, dot10, poll, to_red, dot10, to_black, dot10, poll,
                  to_red, dot10, poll}},
        PassCase{"ended_by_a_wait",
                 {to_red, dot10, to_black, dot10, poll, to_red, dot10, wait, poll}},
        PassCase{"after_graphics_mode_entered_again",
                 {to_red, dot10, poll, restart, to_red, dot10, poll}},
        PassCase{"other_colour", {to_red, dot10, poll, to_green, dot10, poll}},
        PassCase{"other_text",
                 {say(20, 20, "ab"), to_black, say(20, 20, "ab"), poll, to_red, say(20, 20, "ab"),
                  poll}},
        PassCase{"other_text_size",
                 {say(20, 20, "ab"), poll, Step{Step::set_size, 2}, say(20, 20, "ab"), poll}},
        PassCase{
            "rectangle_and_line_on_the_same_corners",
            {to_red, Step{Step::draw_rect, 5, 5, 60, 40}, to_black,
             Step{Step::draw_line, 5, 5, 60, 40}, poll, to_red, Step{Step::draw_rect, 5, 5, 60, 40},
             poll, Step{Step::draw_line, 5, 5, 60, 40}, poll}},
        PassCase{"the_help_redrawn_while_the_button_is_held",
                 {say(100, 100, "Pomoc"), to_black, Step{Step::draw_line, 2, 2, 478, 2},
                  say(100, 100, "Pomoc"), poll, say(100, 100, "Pomoc"), to_black,
                  Step{Step::draw_line, 2, 2, 478, 2}, say(100, 100, "Pomoc"), poll}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
