/*
 * Serves lines and numbers out of one buffer that fill renews only when every byte in it has been
 * used. Each reading method calls fill before it looks at a byte, so lines and tokens may run
 * across the buffer's edge. Both read_line and read_number finish through skip_line, which leaves
 * the reader at the start of the next line or in front of a byte 26. That byte is never passed, so
 * once it is reached at_end stays true.
 */
#include "settings/text_reader.h"

#include <algorithm>
#include <cstring>

#include "settings/number_token.h"
#include "settings/settings.h"

namespace pelzak {

namespace {

constexpr unsigned char carriage_return = 13;
constexpr unsigned char line_feed = 10;
constexpr unsigned char end_of_text = 26;
constexpr unsigned char blank = 32;  // a number skips bytes up to this one, and a token ends there
constexpr std::size_t max_token_length = 32;

// The first CR or byte 26 among size bytes, or size when there is neither.
std::size_t line_stop(const char* bytes, std::size_t size) {
    const void* cr = std::memchr(bytes, carriage_return, size);
    const std::size_t before_cr = cr ? static_cast<const char*>(cr) - bytes : size;
    // Searching only in front of the CR makes the earlier of the two win: "ab", CR, "c", 26 gives
    // 2.
    const void* eot = std::memchr(bytes, end_of_text, before_cr);
    return eot ? static_cast<const char*>(eot) - bytes : before_cr;
}

}  // namespace

TextReader::TextReader(DosFile& file) : file_(file), buffer_(buffer_size) {}

int TextReader::fill() {
    if (has_byte() || file_ended_) return dos_error::none;
    position_ = 0;
    length_ = 0;
    // After 64 full buffers the room is 0: nothing is read, length_ stays 0 and the text counts as
    // ended, just as at the file's real end.
    const std::size_t room = std::min(buffer_size, max_text_bytes - bytes_read_);
    const int error = room == 0 ? dos_error::none : file_.read(buffer_.data(), room, length_);
    if (error == dos_error::none && length_ == 0) file_ended_ = true;
    bytes_read_ += length_;
    return error;
}

int TextReader::at_end(bool& end) {
    const int error = fill();
    end = !has_byte() || next_byte() == end_of_text;
    return error;
}

int TextReader::read_line(std::string& text) {
    text.clear();
    while (text.size() < max_text_length) {
        if (const int error = fill()) return error;
        if (!has_byte()) break;
        // Bounded by the buffered bytes and by what text can still take: with 250 bytes gathered
        // and 100 buffered, the room is 5.
        const std::size_t room = std::min(length_ - position_, max_text_length - text.size());
        const std::size_t taken = line_stop(&buffer_[position_], room);
        text.append(&buffer_[position_], taken);
        position_ += taken;
        if (taken < room) break;  // in front of a CR or a byte 26
    }
    // Also drops what did not fit: of a 300-byte line, 255 bytes are kept and 45 passed over.
    return skip_line();
}

int TextReader::skip_line() {
    for (;;) {
        if (const int error = fill()) return error;
        if (!has_byte()) return dos_error::none;
        const std::size_t left = length_ - position_;
        const std::size_t stop = line_stop(&buffer_[position_], left);
        position_ += stop;
        if (stop == left) continue;
        if (next_byte() == end_of_text) return dos_error::none;  // never consumed
        ++position_;                                             // the CR
        // The CR may have been the last buffered byte, so its LF can be the first of the next
        // buffer.
        if (const int error = fill()) return error;
        if (has_byte() && next_byte() == line_feed) ++position_;
        return dos_error::none;
    }
}

int TextReader::read_number(std::int16_t& value) {
    // Blanks, tabs and line ends (every byte of 32 or less but 26) come before the number.
    for (;;) {
        if (const int error = fill()) return error;
        if (!has_byte()) break;
        while (has_byte() && next_byte() <= blank && next_byte() != end_of_text)
            ++position_;
        if (has_byte()) break;
    }
    std::string token;
    // Byte 26 is below blank, so it ends a token too. An empty token means the text ended before a
    // number, and number stays 0.
    while (token.size() < max_token_length) {
        if (const int error = fill()) return error;
        if (!has_byte() || next_byte() <= blank) break;
        token.push_back(static_cast<char>(next_byte()));
        ++position_;
    }
    std::int32_t number = 0;
    if (!token.empty()) {
        // On an error value is left as it was and the rest of the line unread.
        if (const int error = parse_number_token(token, number)) return error;
    }
    // Keeps the low 16 bits as a signed number: 40000 becomes -25536 and 70000 becomes 4464.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF));
    return skip_line();
}

}  // namespace pelzak
