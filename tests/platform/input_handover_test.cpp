#include "pc/own/input_handover.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pc/own/machine_core.h"

namespace pelzak {
namespace {

// What the player did at one instant, in a few letters: "b1" the button mask became 1, "m7,8"
// the pointer moved to (7, 8), "k13" a key with code 13.
InputEvent event_of(const std::string& word) {
    if (word[0] == 'b') return buttons_event(static_cast<std::uint8_t>(std::stoi(word.substr(1))));
    if (word[0] == 'm') {
        const std::size_t comma = word.find(',');
        return pointer_event(std::stoi(word.substr(1, comma - 1)),
                             std::stoi(word.substr(comma + 1)));
    }
    return key_event(static_cast<std::uint8_t>(std::stoi(word.substr(1))), 0);
}

// The player's events and the program's polls in the order they came: "?1" tests the buttons
// against mask 1, "?k" polls the keyboard, "?x" reads the pointer. Each poll takes what it may,
// as the platform's polls do; a button test notes what it saw: the mask, where the pointer was,
// and the keys taken by then ("1@7,8 k13").
std::vector<std::string> polls(const std::string& steps) {
    InputHandover h;
    int mask = 0, x = 0, y = 0;
    std::string keys;
    std::vector<std::string> seen;
    std::istringstream words(steps);
    for (std::string w; words >> w;) {
        if (w[0] != '?') {
            h.add(event_of(w));
            continue;
        }
        const bool button_test = w != "?k" && w != "?x";
        const auto tested = static_cast<std::uint8_t>(button_test ? std::stoi(w.substr(1)) : 0);
        if (button_test) {
            h.before_button_poll(tested);
        } else {
            h.before_other_poll(w == "?k" ? poll_key_pressed : poll_mouse_x);
        }
        InputEvent e;
        while (h.next(e)) {
            if (e.kind == InputEvent::Kind::buttons) mask = e.buttons;
            if (e.kind == InputEvent::Kind::pointer) x = e.x, y = e.y;
            if (e.kind == InputEvent::Kind::key) keys += " k" + std::to_string(e.code);
        }
        if (w == "?x") h.pointer_read();
        if (!button_test) continue;
        h.buttons_read(tested);
        seen.push_back(std::to_string(mask) + "@" + std::to_string(x) + "," + std::to_string(y) +
                       keys);
    }
    return seen;
}

struct ClickCase {
    const char* name;
    const char* steps;
    std::vector<std::string> seen;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonPolls : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonPolls, SeeEveryChangeInOrder) {
    const ClickCase& c = GetParam();
    EXPECT_EQ(polls(c.steps), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPolls,
    ::testing::Values(
        ClickCase{"click_is_down_then_up", "b1 b0 ?1 ?1 ?1", {"1@0,0", "0@0,0", "0@0,0"}},
        // The menu: one test of the left button, then the keyboard, in every pass.
        ClickCase{"one_test_a_round", "b1 b0 ?1 ?k ?1 ?k", {"1@0,0", "0@0,0"}},
        // The options dialog: the left button's test, then the right one's, which must see
        // the right button down before the release.
        ClickCase{"every_test_of_the_round_sees_it", "b2 b0 ?1 ?2 ?2", {"2@0,0", "2@0,0", "0@0,0"}},
        ClickCase{
            "double_click_is_two", "b1 b0 b1 b0 ?1 ?1 ?1 ?1", {"1@0,0", "0@0,0", "1@0,0", "0@0,0"}},
        ClickCase{
            "pressed_and_released_together_stay_together", "b1 b3 b1 b0 ?3 ?3", {"3@0,0", "0@0,0"}},
        ClickCase{"left_click_while_right_held", "b2 b3 b2 ?3 ?3", {"3@0,0", "2@0,0"}},
        // The options dialog's value row: the pointer, the left and right tests, the keyboard. A
        // click that the right test takes is seen by the left test of the next pass.
        ClickCase{"click_taken_by_the_last_test_is_seen_by_the_first",
                  "?x ?1 ?2 ?k ?x ?1 b1 b0 ?2 ?k ?x ?1 ?1",
                  {"0@0,0", "0@0,0", "0@0,0", "1@0,0", "1@0,0", "0@0,0"}},
        // A click that comes with a move is seen where the pointer went, after the program has
        // read the pointer there, not at the place that it read before.
        ClickCase{"click_after_a_move_waits_for_the_pointer_read",
                  "m7,8 b1 b0 ?1 ?x ?1 ?1",
                  {"0@7,8", "1@7,8", "0@7,8"}},
        ClickCase{"move_after_the_click_waits_for_the_release",
                  "m7,8 ?x b1 b0 m9,9 ?1 ?1",
                  {"1@7,8", "0@9,9"}},
        ClickCase{"moves_without_buttons_all_go", "m1,1 m2,2 m3,3 ?1", {"0@3,3"}},
        // A held button let go and pressed again at once: both changes are seen.
        ClickCase{"release_and_press_again",
                  "b1 ?1 b0 b1 ?1 ?1 ?1",
                  {"1@0,0", "0@0,0", "1@0,0", "1@0,0"}},
        ClickCase{"keys_pass_a_held_release",
                  "b1 b0 k13 m5,5 k27 ?1 ?1",
                  {"1@0,0 k13 k27", "0@5,5 k13 k27"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A program that never reads the buttons (a game, the name entry) is not kept from the pointer.
TEST(InputHandover, StopHoldingLetsTheLaneGo) {
    InputHandover h;
    for (const char* w : {"b1", "b0", "m4,4"})
        h.add(event_of(w));
    InputEvent e;
    ASSERT_TRUE(h.next(e));
    EXPECT_FALSE(h.next(e));
    ASSERT_TRUE(h.holding());
    h.stop_holding();
    ASSERT_TRUE(h.next(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::buttons);
    EXPECT_EQ(e.buttons, 0);
    ASSERT_TRUE(h.next(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::pointer);
    EXPECT_FALSE(h.holding());
}

// An event that enters while the program is busy (a poll that takes no input, the receiving of
// what came before) waits for the program's next taking of its input.
TEST(InputHandover, WhatEntersIsHandedOverOnceTaken) {
    InputHandover h;
    h.enter(event_of("k13"));
    InputEvent e;
    EXPECT_FALSE(h.next(e));
    EXPECT_TRUE(h.empty());  // nothing waits that the program has taken: a poll may be idle
    EXPECT_FALSE(h.holding());
    h.take();
    EXPECT_FALSE(h.empty());
    ASSERT_TRUE(h.next(e));
    EXPECT_EQ(e.code, 13);
    EXPECT_TRUE(h.empty());
}

// A key passes a held release only once it has been taken itself.
TEST(InputHandover, AKeyThatEnteredAfterTheTakeWaitsBehindAHeldRelease) {
    InputHandover h;
    h.add(event_of("b1"));
    h.add(event_of("b0"));
    InputEvent e;
    ASSERT_TRUE(h.next(e));
    EXPECT_EQ(e.buttons, 1);
    ASSERT_TRUE(h.holding());  // the release waits for the button tests to go round
    h.enter(event_of("k27"));
    EXPECT_FALSE(h.next(e));
    h.take();
    ASSERT_TRUE(h.next(e));
    EXPECT_EQ(e.kind, InputEvent::Kind::key);
    EXPECT_EQ(e.code, 27);
    EXPECT_FALSE(h.next(e));
    EXPECT_TRUE(h.holding());
}

}  // namespace
}  // namespace pelzak
