/*
 * Checks how key positions, PC scan codes and characters map onto each other. Known positions are
 * compared with scan_of and on_keypad, then a walk through the positions looks for a scan code
 * used twice. Characters of the US layout must lead to the main block, while keypad_key_of must
 * take the digits and signs it shares with that block to the keypad instead.
 */
#include "host_kit/key_positions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace pelzak::pc_key {
namespace {

struct ScanCase {
    KeyPosition key;
    std::uint8_t scan;  // the PC keyboard's, set 1
    bool keypad;
};

// Both ends of every row, and the keys that stand alone.
constexpr ScanCase scan_cases[] = {
    {KeyPosition::digit_1, 2, false},
    {KeyPosition::digit_0, 11, false},
    {KeyPosition::equal, 13, false},
    {KeyPosition::q, 16, false},
    {KeyPosition::bracket_right, 27, false},
    {KeyPosition::a, 30, false},
    {KeyPosition::backquote, 41, false},
    {KeyPosition::backslash, 43, false},
    {KeyPosition::z, 44, false},
    {KeyPosition::slash, 53, false},
    {KeyPosition::space, 57, false},
    {KeyPosition::iso_backslash, 86, false},
    {KeyPosition::keypad_divide, 53, true},
    {KeyPosition::keypad_multiply, 55, true},
    {KeyPosition::keypad_7, 71, true},
    {KeyPosition::keypad_minus, 74, true},
    {KeyPosition::keypad_plus, 78, true},
    {KeyPosition::keypad_0, 82, true},
    {KeyPosition::keypad_period, 83, true},
};

TEST(KeyPositions, ScanCodesOfTheRowsEnds) {
    for (const ScanCase& c : scan_cases) {
        EXPECT_EQ(scan_of(c.key), c.scan) << static_cast<int>(c.key);
        EXPECT_EQ(on_keypad(c.key), c.keypad) << static_cast<int>(c.key);
    }
}

// Only the keypad's / shares a scan code (the PC tells it by an E0 before it).
TEST(KeyPositions, EveryKeyHasAScanCodeOfItsOwn) {
    std::set<std::uint8_t> scans;
    // Takes the positions to run from 0 without gaps and to end with keypad_period; one added
    // after it would not be reached by this loop.
    const int count = static_cast<int>(KeyPosition::keypad_period) + 1;
    for (int k = 0; k < count; ++k) {
        const auto key = static_cast<KeyPosition>(k);
        if (key == KeyPosition::keypad_divide) continue;
        // insert reports false when an earlier position already gave this scan code.
        EXPECT_TRUE(scans.insert(scan_of(key)).second) << "position " << k;
    }
}

struct CharacterCase {
    char character;
    std::uint8_t scan;
};

// Shifted and plain characters of one key share its code, as '1' and '!' both give 2. '*' gives 9,
// the 8 key of the top row, not the keypad's 55, and 0 means that no key was found.
constexpr CharacterCase character_cases[] = {
    {'1', 2},
    {'!', 2},
    {'0', 11},
    {')', 11},
    {'-', 12},
    {'_', 12},
    {'+', 13},
    {'q', 16},
    {'P', 25},
    {'{', 26},
    {']', 27},
    {'a', 30},
    {'L', 38},
    {':', 39},
    {'"', 40},
    {'~', 41},
    {'\\', 43},
    {'|', 43},
    {'z', 44},
    {'M', 50},
    {'<', 51},
    {'.', 52},
    {'?', 53},
    {' ', 57},
    {'*', 9},
    {'/', 53},
    // No key types these.
    {'\t', 0},
    {'\n', 0},
    {'\x7F', 0},
    {'\0', 0},
    {static_cast<char>(0xA5), 0},
};

TEST(KeyPositions, UsLayoutCharactersFindTheMainBlocksKeys) {
    for (const CharacterCase& c : character_cases)
        EXPECT_EQ(us_character_scan(c.character), c.scan) << int{c.character};
}

TEST(KeyPositions, EveryPrintableAsciiCharacterHasAKey) {
    // The last ++c makes 127, which still fits a signed char, so the loop ends.
    for (char c = ' '; c <= '~'; ++c) {
        const std::optional<KeyPosition> key = us_key_of(c);
        ASSERT_TRUE(key.has_value()) << c;
        EXPECT_FALSE(on_keypad(*key)) << c;
    }
}

TEST(KeyPositions, KeypadCharacters) {
    // Paired by index with scans below: '0' goes with 82, '.' with 83 and '+' with 78, so both
    // must keep the same order and length.
    const std::string_view legends = "0123456789./*-+";
    const std::uint8_t scans[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73, 83, 53, 55, 74, 78};
    for (std::size_t i = 0; i < legends.size(); ++i) {
        const std::optional<KeyPosition> key = keypad_key_of(legends[i]);
        ASSERT_TRUE(key.has_value()) << legends[i];
        EXPECT_EQ(scan_of(*key), scans[i]) << legends[i];
        EXPECT_TRUE(on_keypad(*key)) << legends[i];
    }
    EXPECT_FALSE(keypad_key_of('a').has_value());
}

}  // namespace
}  // namespace pelzak::pc_key
