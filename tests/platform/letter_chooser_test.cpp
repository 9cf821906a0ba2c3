#include "host_kit/letter_chooser.h"

#include <gtest/gtest.h>

#include <string>

namespace pelzak {
namespace {

// Every Polish letter, by its row and column, with its code page 852 code and the scan code of
// the key that AltGr turns into it on the Polish programmer's layout.
struct LetterCase {
    const char* name;
    int row;
    int column;
    ChooserKey key;
};

const LetterCase letter_cases[] = {
    {"A_ogonek", 4, 0, {0xA4, 30}}, {"C_acute", 4, 1, {0x8F, 46}}, {"E_ogonek", 4, 2, {0xA8, 18}},
    {"L_stroke", 4, 3, {0x9D, 38}}, {"N_acute", 4, 4, {0xE3, 49}}, {"O_acute", 4, 5, {0xE0, 24}},
    {"S_acute", 4, 6, {0x97, 31}},  {"Z_acute", 4, 7, {0x8D, 45}}, {"Z_dot", 4, 8, {0xBD, 44}},
    {"a_ogonek", 5, 0, {0xA5, 30}}, {"c_acute", 5, 1, {0x86, 46}}, {"e_ogonek", 5, 2, {0xA9, 18}},
    {"l_stroke", 5, 3, {0x88, 38}}, {"n_acute", 5, 4, {0xE4, 49}}, {"o_acute", 5, 5, {0xA2, 24}},
    {"s_acute", 5, 6, {0x98, 31}},  {"z_acute", 5, 7, {0xAB, 45}}, {"z_dot", 5, 8, {0xBE, 44}},
    {"capital_A", 0, 0, {'A', 30}}, {"small_z", 3, 12, {'z', 44}}, {"digit_0", 6, 0, {'0', 11}},
    {"space", 6, 10, {' ', 57}},    {"dash", 6, 11, {'-', 12}},    {"period", 6, 12, {'.', 52}},
};

void PrintTo(const LetterCase& c, std::ostream* os) {
    *os << c.name;
}

class LetterChooserCells : public ::testing::TestWithParam<LetterCase> {};

TEST_P(LetterChooserCells, GiveTheKeyboardsCodes) {
    const LetterCase& c = GetParam();
    EXPECT_EQ(LetterChooser::key_at(c.row, c.column), c.key);
}

INSTANTIATE_TEST_SUITE_P(Chooser, LetterChooserCells, ::testing::ValuesIn(letter_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LetterChooser, EveryCellTypesACharacterTheNameEntryKeeps) {
    for (int row = 0; row < LetterChooser::rows; ++row) {
        const std::string_view codes = LetterChooser::row_codes(row);
        ASSERT_FALSE(codes.empty());
        EXPECT_LE(codes.size(), std::size_t{LetterChooser::widest_row});
        for (std::size_t column = 0; column < codes.size(); ++column) {
            const ChooserKey k = LetterChooser::key_at(row, static_cast<int>(column));
            // No control code, no 176 (the entry's filler) and a key on the keyboard for each.
            EXPECT_GE(k.code, 32) << row << " " << column;
            EXPECT_NE(k.code, 176) << row << " " << column;
            EXPECT_NE(k.scan, 0) << row << " " << column;
        }
    }
}

}  // namespace
}  // namespace pelzak
