/*
 * Checks which key presses the window keeps for itself and which go on to the program, by running
 * window_key_action over a table. Each row pairs a key and its held modifiers with the expected
 * action, and the parameterised test makes one independent call per row. The rows share no state,
 * so their order does not matter and a new rule needs only a new row.
 */
#include "host_kit/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace pelzak {
namespace {

struct KeyCase {
    const char* name;
    RuleKey key;
    RuleModifiers mods;
    WindowKeyAction action;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

using A = WindowKeyAction;
// Fields left out of an initializer keep their defaults, so each constant holds just the modifiers
// it names.
constexpr RuleModifiers none{};
constexpr RuleModifiers shift{.shift = true};
constexpr RuleModifiers ctrl{.ctrl = true};
constexpr RuleModifiers alt{.alt = true};
constexpr RuleModifiers altgr{.altgr = true};
constexpr RuleModifiers altgr_ctrl{.ctrl = true, .altgr = true};  // AltGr as some systems send it
constexpr RuleModifiers ctrl_alt{.ctrl = true, .alt = true};
constexpr RuleModifiers shift_alt{.shift = true, .alt = true};
constexpr RuleModifiers logo{.logo = true};

// Shift never changes the outcome here, while Ctrl, AltGr or the logo key takes a function key
// away from the window. Enter is finer: Alt gives toggle_fullscreen, AltGr alone gives
// typed_enter, and AltGr with Ctrl gives to_program.
const KeyCase key_cases[] = {
    {"F11", RuleKey::f11, none, A::toggle_fullscreen},
    {"ShiftF11", RuleKey::f11, shift, A::toggle_fullscreen},
    {"CtrlF11", RuleKey::f11, ctrl, A::to_program},
    {"AltF11", RuleKey::f11, alt, A::to_program},
    {"AltGrF11", RuleKey::f11, altgr, A::to_program},
    {"LogoF11", RuleKey::f11, logo, A::to_program},
    {"Enter", RuleKey::enter, none, A::to_program},
    {"ShiftEnter", RuleKey::enter, shift, A::to_program},
    {"AltEnter", RuleKey::enter, alt, A::toggle_fullscreen},
    {"ShiftAltEnter", RuleKey::enter, shift_alt, A::toggle_fullscreen},
    {"AltGrEnter", RuleKey::enter, altgr, A::typed_enter},
    {"AltGrWithCtrlEnter", RuleKey::enter, altgr_ctrl, A::to_program},
    {"CtrlAltEnter", RuleKey::enter, ctrl_alt, A::to_program},
    {"CtrlEnter", RuleKey::enter, ctrl, A::to_program},
    {"F8", RuleKey::f8, none, A::toggle_mute},
    {"ShiftF8", RuleKey::f8, shift, A::toggle_mute},
    {"F9", RuleKey::f9, none, A::volume_down},
    {"F10", RuleKey::f10, none, A::volume_up},
    {"ShiftF10", RuleKey::f10, shift, A::volume_up},
    {"F12", RuleKey::f12, none, A::screenshot},
    {"ShiftF12", RuleKey::f12, shift, A::screenshot},
    {"CtrlF8", RuleKey::f8, ctrl, A::to_program},
    {"AltF9", RuleKey::f9, alt, A::to_program},
    {"AltGrF10", RuleKey::f10, altgr, A::to_program},
    {"LogoF12", RuleKey::f12, logo, A::to_program},
    {"CtrlF12", RuleKey::f12, ctrl, A::to_program},
    {"AltOther", RuleKey::other, alt, A::to_program},
    {"Other", RuleKey::other, none, A::to_program},
};

class WindowKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeys, TheRuleTakesOrPassesTheKey) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(window_key_action(c.key, c.mods), c.action);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, WindowKeys, testing::ValuesIn(key_cases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pelzak
