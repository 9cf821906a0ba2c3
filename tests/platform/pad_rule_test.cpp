// The pad's rule, fed as a host feeds it: each input at its time, and the repeats asked for every
// millisecond in between, so that a key's time is the millisecond at which a host would have
// handed it on.
#include "host_kit/pad_rule.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pelzak {
namespace {

// One input: "up" / "-up" (a D-pad press / release), "a" "b" "x" "y" "start" "back" (a press),
// "-a" (a release), "sx N" / "sy N" (the left stick's axis).
struct Input {
    int at_ms;
    std::string what;
};

std::string key_name(const InputEvent& e) {
    if (e.code == 0 && e.scan == 72) return "Up";
    if (e.code == 0 && e.scan == 80) return "Down";
    if (e.code == 0 && e.scan == 75) return "Left";
    if (e.code == 0 && e.scan == 77) return "Right";
    if (e.code == 13 && e.scan == 28) return "Enter";
    if (e.code == 27 && e.scan == 1) return "Esc";
    if (e.code == 8 && e.scan == 14) return "Backspace";
    return std::to_string(e.code) + "/" + std::to_string(e.scan);
}

void apply(PadRule& rule, const Input& in, PadRule::Keys& out) {
    const std::int64_t now = std::int64_t{in.at_ms} * 1000;
    std::istringstream words(in.what);
    std::string word;
    words >> word;
    if (word == "sx" || word == "sy") {
        int value = 0;
        words >> value;
        rule.axis(word == "sx" ? PadAxis::left_x : PadAxis::left_y, value, now, out);
        return;
    }
    const bool down = word[0] != '-';
    if (!down) word.erase(0, 1);
    const std::pair<const char*, PadButton> names[] = {
        {"up", PadButton::dpad_up},     {"down", PadButton::dpad_down},
        {"left", PadButton::dpad_left}, {"right", PadButton::dpad_right},
        {"a", PadButton::south},        {"b", PadButton::east},
        {"x", PadButton::west},         {"y", PadButton::north},
        {"start", PadButton::start},    {"back", PadButton::back},
    };
    for (const auto& [name, button] : names) {
        if (word == name) {
            rule.button(button, down, now, out);
            return;
        }
    }
    ADD_FAILURE() << "no such input: " << in.what;
}

// Plays the inputs, then a second more; every key as "Name@ms".
std::string play(const std::vector<Input>& inputs) {
    PadRule rule;
    std::string keys;
    std::size_t next = 0;
    const int end_ms = (inputs.empty() ? 0 : inputs.back().at_ms) + 1000;
    for (int ms = 0; ms <= end_ms; ++ms) {
        PadRule::Keys out;
        rule.advance(std::int64_t{ms} * 1000, out);
        while (next < inputs.size() && inputs[next].at_ms == ms)
            apply(rule, inputs[next++], out);
        for (const InputEvent& e : out)
            keys += (keys.empty() ? "" : " ") + key_name(e) + "@" + std::to_string(ms);
    }
    return keys;
}

struct PadCase {
    const char* name;
    std::vector<Input> inputs;
    const char* keys;
};

// The repeats fall 500 ms after the press, then every 1/10.9 s: 591.7, 683.5, 775.2 ms ...,
// each handed on at the millisecond that follows it.
const PadCase pad_cases[] = {
    {"DpadTapIsOneKey", {{0, "up"}, {100, "-up"}}, "Up@0"},
    {"DpadHeldRepeatsAtTheKeyboardsRate",
     {{0, "right"}, {800, "-right"}},
     "Right@0 Right@500 Right@592 Right@684 Right@776"},
    {"ReleasedJustBeforeTheFirstRepeat", {{0, "down"}, {499, "-down"}}, "Down@0"},
    {"TheWayPressedLastRepeats",
     {{0, "up"}, {300, "left"}, {1000, "-left"}, {1000, "-up"}},
     "Up@0 Left@300 Left@800 Left@892 Left@984"},
    {"ReleasingTheRepeatingWayEndsTheRepeatsThoughAnotherIsHeld",
     {{0, "up"}, {100, "left"}, {200, "-left"}, {1500, "-up"}},
     "Up@0 Left@100"},
    {"StickPushIsOneKey", {{0, "sx 20000"}, {100, "sx 0"}}, "Right@0"},
    {"StickUpIsNegative", {{0, "sy -32768"}, {50, "sy 0"}}, "Up@0"},
    {"StickShortOfThePushGivesNothing", {{0, "sx 15999"}, {100, "sy -15999"}, {900, "sx 0"}}, ""},
    {"StickBetweenDeadZoneAndPushStaysOnePush",
     {{0, "sx 20000"}, {100, "sx 10000"}, {200, "sx 20000"}, {300, "sx 0"}},
     "Right@0"},
    {"StickBackInTheDeadZoneThenOutIsTwoPushes",
     {{0, "sx -20000"}, {100, "sx -7999"}, {200, "sx -20000"}, {300, "sx 0"}},
     "Left@0 Left@200"},
    {"StickTurnsOnlyOnAClearPushAcross",
     {{0, "sx 20000"}, {100, "sy 18000"}, {200, "sy 25000"}, {300, "sx 0"}, {300, "sy 0"}},
     "Right@0 Down@200"},
    {"StickHeldRepeats", {{0, "sx 32767"}, {600, "sx 0"}}, "Right@0 Right@500 Right@592"},
    {"DpadAndStickTheSameWayAreOneHold",
     {{0, "right"}, {100, "sx 20000"}, {200, "-right"}, {800, "sx 0"}},
     "Right@0 Right@500 Right@592 Right@684 Right@776"},
    {"Buttons",
     {{0, "a"}, {10, "-a"}, {20, "b"}, {30, "start"}, {40, "back"}, {50, "x"}},
     "Enter@0 Esc@20 Enter@30 Esc@40"},
    {"AHeldDoesNotRepeat", {{0, "a"}, {1500, "-a"}}, "Enter@0"},
    // The letter chooser: Y opens it.
    {"ChooserATypesTheLetterUnderTheCursor", {{0, "y"}, {10, "a"}}, "65/30"},
    {"ChooserMovesWithTheDpad",
     {{0, "y"},
      {10, "right"},
      {20, "-right"},
      {30, "right"},
      {40, "-right"},
      {50, "down"},
      {60, "-down"},
      {70, "a"}},
     "80/25"},  // P
    {"ChooserMovesWithTheStick", {{0, "y"}, {10, "sy 30000"}, {20, "sy 0"}, {30, "a"}}, "78/49"},
    {"ChooserRepeatsMoves",
     {{0, "y"}, {10, "right"}, {700, "-right"}, {800, "a"}},
     "69/18"},  // moved at 10, 510, 602 and 694 ms: E
    {"ChooserGoesRound",
     {{0, "y"},
      {10, "left"},
      {20, "-left"},
      {30, "a"},
      {40, "right"},
      {50, "-right"},
      {60, "a"},
      {70, "up"},
      {80, "-up"},
      {90, "a"}},
     "77/50 65/30 48/11"},  // M, A again, then the bottom row's 0
    {"ChooserBIsBackspace", {{0, "y"}, {10, "b"}}, "Backspace@10"},
    {"ChooserStartIsEnterAndClosesIt",
     {{0, "y"}, {10, "start"}, {20, "up"}, {25, "-up"}, {30, "a"}},
     "Enter@10 Up@20 Enter@30"},
    {"ChooserYClosesIt", {{0, "y"}, {10, "y"}, {20, "a"}, {30, "b"}}, "Enter@20 Esc@30"},
    {"ChooserBackClosesItWithNoKey", {{0, "y"}, {10, "back"}, {20, "back"}}, "Esc@20"},
    {"ChooserPolishCapital",
     {{0, "y"},
      {1, "down"},
      {2, "-down"},
      {3, "down"},
      {4, "-down"},
      {5, "down"},
      {6, "-down"},
      {7, "down"},
      {8, "-down"},
      {9, "a"}},
     "164/30"},  // Ą on the A key
    {"ChooserKeepsTheColumnOverAShortRow",
     {{0, "y"},
      {1, "left"},
      {2, "-left"},
      {3, "up"},
      {4, "-up"},
      {5, "a"},
      {6, "up"},
      {7, "-up"},
      {8, "a"},
      {9, "up"},
      {10, "-up"},
      {11, "up"},
      {12, "-up"},
      {13, "a"}},
     "46/52 190/44 122/44"},  // ., then z-dot at the short row's end, then z back in the column
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class PadRuleCases : public ::testing::TestWithParam<PadCase> {};

TEST_P(PadRuleCases, GiveTheKeysAKeyboardWould) {
    std::string keys = play(GetParam().inputs);
    // The chooser's letters are checked without their times.
    std::string want = GetParam().keys;
    if (want.find('/') != std::string::npos && want.find('@') == std::string::npos) {
        std::string bare;
        std::istringstream words(keys);
        for (std::string w; words >> w;)
            bare += (bare.empty() ? "" : " ") + w.substr(0, w.find('@'));
        keys = bare;
    }
    EXPECT_EQ(keys, want);
}

INSTANTIATE_TEST_SUITE_P(Pad, PadRuleCases, ::testing::ValuesIn(pad_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PadRule, TheNextRepeatIsWhatAHostWaitsFor) {
    PadRule rule;
    PadRule::Keys out;
    EXPECT_EQ(rule.next_repeat_us(), std::nullopt);
    rule.button(PadButton::dpad_left, true, 2'000'000, out);
    EXPECT_EQ(rule.next_repeat_us(), 2'500'000);
    rule.advance(2'499'999, out);
    EXPECT_EQ(out.size(), 1U);
    rule.advance(2'500'000, out);
    EXPECT_EQ(out.size(), 2U);
    EXPECT_EQ(rule.next_repeat_us(), 2'591'743);
    // A host that comes late gets every repeat it missed, as a keyboard would have sent them.
    rule.advance(2'800'000, out);
    EXPECT_EQ(out.size(), 5U);
    rule.button(PadButton::dpad_left, false, 2'800'000, out);
    EXPECT_EQ(rule.next_repeat_us(), std::nullopt);
}

TEST(PadRule, AGonePadHoldsNothing) {
    PadRule rule;
    PadRule::Keys out;
    rule.button(PadButton::dpad_right, true, 0, out);
    rule.axis(PadAxis::left_y, 30'000, 0, out);
    rule.release_all();
    EXPECT_EQ(rule.next_repeat_us(), std::nullopt);
    out.clear();
    // The same pushes again are new ones.
    rule.button(PadButton::dpad_right, true, 10, out);
    rule.axis(PadAxis::left_y, 30'000, 10, out);
    ASSERT_EQ(out.size(), 2U);
    EXPECT_EQ(key_name(out[0]), "Right");
    EXPECT_EQ(key_name(out[1]), "Down");
}

TEST(PadRule, TheChoosersVersionMovesWithWhatItShows) {
    PadRule rule;
    PadRule::Keys out;
    EXPECT_EQ(rule.chooser(), nullptr);
    const std::uint64_t closed = rule.chooser_version();
    rule.button(PadButton::north, true, 0, out);
    ASSERT_NE(rule.chooser(), nullptr);
    const std::uint64_t opened = rule.chooser_version();
    EXPECT_NE(opened, closed);
    rule.button(PadButton::south, true, 0, out);  // typing changes nothing shown
    EXPECT_EQ(rule.chooser_version(), opened);
    rule.button(PadButton::dpad_down, true, 0, out);
    EXPECT_NE(rule.chooser_version(), opened);
    EXPECT_EQ(rule.chooser()->row(), 1);
}

}  // namespace
}  // namespace pelzak
