/*
 * Keeps the grid's characters as code page 852 bytes, finds the scan code for each and moves a
 * cursor over them. The rows are converted from UTF-8 once and shared by all choosers, so a column
 * is simply a byte's index in its row. A move changes the row or the wanted column; column() then
 * fits that wish to the row, and current() looks up the key there.
 */
#include "host_kit/letter_chooser.h"

#include <algorithm>
#include <array>
#include <string>

#include "host_kit/cp852.h"
#include "host_kit/key_positions.h"

namespace pelzak {

namespace {

// The rows as the player reads them; a space is the cell between 9 and the dash.
constexpr std::array<std::string_view, LetterChooser::rows> rows_utf8 = {
    "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz",
    "ĄĆĘŁŃÓŚŹŻ",     "ąćęłńóśźż",     "0123456789 -.",
};

// On the Polish programmer's layout each Polish letter is AltGr with a Latin letter's key,
// which the keyboard reports as that key's scan code.
struct PolishLetter {
    std::string_view utf8;
    char key;
};

constexpr std::array<PolishLetter, 18> polish_letters = {{
    {"ą", 'a'},
    {"ć", 'c'},
    {"ę", 'e'},
    {"ł", 'l'},
    {"ń", 'n'},
    {"ó", 'o'},
    {"ś", 's'},
    {"ź", 'x'},
    {"ż", 'z'},
    {"Ą", 'a'},
    {"Ć", 'c'},
    {"Ę", 'e'},
    {"Ł", 'l'},
    {"Ń", 'n'},
    {"Ó", 'o'},
    {"Ś", 's'},
    {"Ź", 'x'},
    {"Ż", 'z'},
}};

// Converted on the first call and kept for the program's life, so the views that row_codes gives
// out stay valid.
const std::array<std::string, LetterChooser::rows>& row_bytes() {
    static const std::array<std::string, LetterChooser::rows> rows = [] {
        std::array<std::string, LetterChooser::rows> r;
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = cp852::from_utf8(rows_utf8[i]).bytes;
        return r;
    }();
    return rows;
}

// A Polish letter gets the scan code of its Latin key, the same in both cases: ą and Ą both give
// 30, the A key's. A code that no key types gives 0.
std::uint8_t scan_for(std::uint8_t code) {
    if (code < 0x80) return pc_key::us_character_scan(static_cast<char>(code));
    for (const PolishLetter& letter : polish_letters) {
        if (cp852::from_utf8(letter.utf8).bytes == std::string(1, static_cast<char>(code)))
            return pc_key::us_character_scan(letter.key);
    }
    return 0;
}

int row_length(int row) {
    return static_cast<int>(row_bytes()[static_cast<std::size_t>(row)].size());
}

}  // namespace

std::string_view LetterChooser::row_codes(int row) {
    return row_bytes()[static_cast<std::size_t>(row)];
}

ChooserKey LetterChooser::key_at(int row, int column) {
    const auto code = static_cast<std::uint8_t>(row_codes(row)[static_cast<std::size_t>(column)]);
    return {code, scan_for(code)};
}

// The wish itself is left alone: with 12 wanted, a row of nine letters gives column 8, and the
// digits' row gives 12 again.
int LetterChooser::column() const {
    return std::min(wanted_column_, row_length(row_) - 1);
}

void LetterChooser::move(PadDirection direction) {
    const int length = row_length(row_);
    switch (direction) {
        case PadDirection::up:
            row_ = (row_ + rows - 1) % rows;
            break;
        case PadDirection::down:
            row_ = (row_ + 1) % rows;
            break;
        case PadDirection::left:
            // Counts from the column shown, not the wanted one, so the first press on a short row
            // already moves the cursor.
            wanted_column_ = (column() + length - 1) % length;
            break;
        case PadDirection::right:
            wanted_column_ = (column() + 1) % length;
            break;
    }
}

}  // namespace pelzak
