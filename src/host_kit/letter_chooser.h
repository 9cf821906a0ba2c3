// The letters a pad's player picks a name from: a grid of characters (the Polish letters among
// them) with a cursor, each cell the key code and scan code that the keyboard gives for it.
// What the host draws of it and when it shows it are the host's; this is the grid and its cursor.
#pragma once

#include <cstdint>
#include <string_view>

namespace pelzak {

enum class PadDirection : std::uint8_t { up, down, left, right };

// What the keyboard queues for one character: its code page 852 code and its key's scan code.
struct ChooserKey {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    bool operator==(const ChooserKey&) const = default;
};

class LetterChooser {
  public:
    static constexpr int rows = 7;
    static constexpr int widest_row = 13;

    // The characters of a row, one code page 852 byte each; rows differ in length.
    static std::string_view row_codes(int row);
    // The key for a cell; the cell must be in its row.
    static ChooserKey key_at(int row, int column);

    // Left and right go round within the row, up and down round the rows. Up and down keep the
    // column the player was in where a row is shorter, and come back to it on a longer one.
    void move(PadDirection direction);
    int row() const { return row_; }
    int column() const;
    ChooserKey current() const { return key_at(row_, column()); }

  private:
    int row_ = 0;
    int wanted_column_ = 0;
};

}  // namespace pelzak
