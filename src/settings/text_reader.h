// Reading a text file as DOS programs read theirs: a CR ends a line and takes one LF behind it
// along, a byte 26 ends the text, and numbers are tokens between bytes of 32 or less.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/dos_file.h"

namespace pelzak {

// Every operation returns a DOS error number (0: done). The file passes through a buffer of a
// fixed size, so a file of any length reads in the same little memory. The text ends after the
// file's first MiB: a settings file of the program's own is a few hundred bytes, and no file,
// however large, makes the start slow.
class TextReader {
  public:
    explicit TextReader(DosFile& file);

    // end: no byte is left, or the next one is 26.
    int at_end(bool& end);
    // Reads the bytes in front of the next CR or 26, at most 255 of them, into text; then moves
    // to the start of the next line.
    int read_line(std::string& text);
    // Reads a number into value (its low 16 bits; 0 when the text ends first); then skips the
    // rest of its line.
    int read_number(std::int16_t& value);

  private:
    // Buffers at least one byte unless the file has no more.
    int fill();
    bool has_byte() const { return position_ < length_; }
    unsigned char next_byte() const { return static_cast<unsigned char>(buffer_[position_]); }
    // Passes over everything up to and including the next CR and an LF right behind it;
    // stops in front of a byte 26 and at the end of the file.
    int skip_line();

    static constexpr std::size_t buffer_size = 16384;
    static constexpr std::size_t max_text_bytes = std::size_t{1} << 20;

    DosFile& file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    std::size_t bytes_read_ = 0;
    bool file_ended_ = false;
};

}  // namespace pelzak
