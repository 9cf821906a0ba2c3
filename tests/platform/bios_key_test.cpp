/*
 * Table tests for two lookups. One takes a key press with its shift state and yields a code, a
 * character still to be typed, or a break; the other pairs a typed character's code with a scan
 * code. Small builders assemble each press and all finish in the same helper, so a table row needs
 * only the key and the shift bits.
 */
#include "host_kit/bios_key.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace pelzak {
namespace {

using pc_key::KeyPosition;
using pc_key::PcKey;

// The shift keys held, as a set of bits.
enum Held : unsigned { plain = 0, shift = 1, ctrl = 2, alt = 4 };

// Overwrites all three flags from the bits, whatever the press held before: shift | ctrl is 3, so
// shift and ctrl become true and alt false.
KeyPress held(KeyPress press, unsigned keys) {
    press.shift = (keys & shift) != 0;
    press.ctrl = (keys & ctrl) != 0;
    press.alt = (keys & alt) != 0;
    return press;
}

KeyPress named(PcKey key, unsigned keys = plain) {
    KeyPress press;
    press.named = key;
    return held(press, keys);
}

// A character key at this place (none: a key the PC lacked) with the layout's letter on it.
KeyPress character(std::optional<KeyPosition> place, char letter, unsigned keys = plain) {
    KeyPress press;
    press.position = place;
    press.letter = letter;
    // Set for the letter c even when Ctrl is up, so the row for a plain C proves that the lookup
    // asks for Ctrl as well before it reports a break.
    press.breaks = letter == 'c';
    return held(press, keys);
}

// Has neither a named key nor a position; the breaks flag alone marks it.
KeyPress pause_key(unsigned keys) {
    KeyPress press;
    press.breaks = true;
    return held(press, keys);
}

struct BiosCase {
    std::string name;
    KeyPress press;
    BiosKey::Kind kind;
    bool exists;  // kind code: the BIOS queues something
    std::uint8_t code;
    std::uint8_t scan;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of its raw bytes.
void PrintTo(const BiosCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr auto code = BiosKey::Kind::code;
constexpr auto typed = BiosKey::Kind::typed;
constexpr auto ctrl_break = BiosKey::Kind::ctrl_break;

// What the PC's BIOS queued for these keys and shift states.
const BiosCase bios_cases[] = {
    {"PlainF1", named(PcKey::f1), code, true, 0, 59},
    {"AltWinsOverCtrlAndShift", named(PcKey::f1, shift | ctrl | alt), code, true, 0, 104},
    {"CtrlWinsOverShift", named(PcKey::f1, shift | ctrl), code, true, 0, 94},
    {"ShiftTabIsExtended", named(PcKey::tab, shift), code, true, 0, 15},
    {"AltEnterQueuesNothing", named(PcKey::enter, alt), code, false, 0, 0},
    {"CtrlPauseBreaks", pause_key(ctrl), ctrl_break, false, 0, 0},
    {"CtrlCBreaks", character(KeyPosition::c, 'c', ctrl), ctrl_break, false, 0, 0},
    {"CWithoutCtrlIsTyped", character(KeyPosition::c, 'c'), typed, false, 0, 46},
    {"ShiftedLetterWaitsForItsCharacter", character(KeyPosition::a, 'a', shift), typed, false, 0,
     30},
    {"KeyThePcLackedIsTypedWithoutScan", character(std::nullopt, 0), typed, false, 0, 0},
    {"AltLetterIsExtended", character(KeyPosition::x, 'x', alt), code, true, 0, 45},
    {"AltTopRowDigitHasItsOwnCode", character(KeyPosition::digit_1, 0, alt), code, true, 0, 120},
    {"AltKeypadDigitComposesNothing", character(KeyPosition::keypad_5, 0, alt), code, false, 0, 0},
    {"AltSpaceIsASpace", character(KeyPosition::space, 0, alt), code, true, ' ', 57},
    // The layout's letter counts, not the place: Ctrl with the Z of a German keyboard.
    {"CtrlLetterIsTheLayoutsLetter", character(KeyPosition::y, 'z', ctrl), code, true, 26, 21},
    {"CtrlBracketIsEscape", character(KeyPosition::bracket_left, 0, ctrl), code, true, 27, 26},
    {"CtrlDigitQueuesNothing", character(KeyPosition::digit_5, 0, ctrl), code, false, 0, 0},
    {"CtrlWithNoPlaceQueuesNothing", character(std::nullopt, 0, ctrl), code, false, 0, 0},
};

class BiosLookup : public ::testing::TestWithParam<BiosCase> {};

TEST_P(BiosLookup, QueuesWhatThePcQueued) {
    const BiosCase& c = GetParam();
    const BiosKey got = bios_key(c.press);
    ASSERT_EQ(got.kind, c.kind);
    // A break row's exists, code and scan are only fillers and are not compared.
    if (c.kind == ctrl_break) return;
    if (c.kind == code) {
        EXPECT_EQ(got.code.exists, c.exists);
    }
    // Typed rows say exists = false, yet their code and scan are compared: a plain C must give
    // code 0 with scan 46. A code row that queues nothing has neither compared.
    if (c.kind == typed || c.exists) {
        EXPECT_EQ(got.code.code, c.code);
        EXPECT_EQ(got.code.scan, c.scan);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, BiosLookup, ::testing::ValuesIn(bios_cases),
                         [](const auto& info) { return info.param.name; });

struct TypedCase {
    std::string name;
    std::uint8_t code;
    // 0 means that no scan came with the character: 'Q' with 0 is expected to get 16, while '/'
    // with 53 keeps 53.
    std::uint8_t key_scan;
    std::uint8_t scan;
};

const TypedCase typed_cases[] = {
    {"KeysOwnScanWins", '/', 53, 53},  // the keypad's / types what the main one types
    {"UsKeysScanWithoutOne", 'Q', 0, 16},
    {"UsKeysScanForAShiftedSign", '@', 0, 3},
    {"PolishLetterWithItsKeysScan", 0xA5, 30, 30},  // ą, AltGr with A
    {"PolishLetterWithoutAKeyHasNoScan", 0xA5, 0, 0},
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedCharacter : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacter, GoesWithTheScanOfTheKeyThatTypedIt) {
    const TypedCase& c = GetParam();
    const pc_key::Code got = typed_character(c.code, c.key_scan);
    // Holds even where the expected scan is 0, as for 0xA5 without a key.
    EXPECT_TRUE(got.exists);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.scan, c.scan);
}

// The row's name becomes part of the test's name, so it must be unique in its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Characters, TypedCharacter, ::testing::ValuesIn(typed_cases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pelzak
