#include "pc/own/trace.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace pelzak {

namespace {

// The longest line: the time, a name, the numbers and a text of 255 bytes, each as \xNN; and
// room for the whole four bytes that a small number's copy writes.
constexpr std::size_t max_name = 64;
constexpr std::size_t max_args = 8;
constexpr std::size_t max_line = 24 + 1 + max_name + max_args * 21 + 3 + 255 * 4 + 4;

// The numbers 0 to 999 as text, each in four bytes: the digits, then their count in the last.
// Coordinates, colours and key codes are nearly all of a trace's numbers.
constexpr std::array<std::array<char, 4>, 1000> small_numbers = [] {
    std::array<std::array<char, 4>, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        auto& entry = table[static_cast<std::size_t>(n)];
        int size = 0;
        if (n >= 100) entry[size++] = static_cast<char>('0' + n / 100);
        if (n >= 10) entry[size++] = static_cast<char>('0' + n / 10 % 10);
        entry[size++] = static_cast<char>('0' + n % 10);
        entry[3] = static_cast<char>(size);
    }
    return table;
}();

// Builds each line in one buffer that lives as long as the program: a line made at the same
// virtual time as the one before it (most calls come in bursts at one time) keeps the time's
// text that already stands at the buffer's start. The writing goes through a local cursor, so
// that the compiler keeps it in a register (a char store could otherwise change a member).
class LineBuilder {
  public:
    // "MS.UUU NAME ARGS...": the virtual time in milliseconds with three decimals.
    void start(std::int64_t time_us, std::string_view name, std::initializer_list<long> args) {
        if (time_us != time_us_) start_time(time_us);
        char* out = buffer_ + time_size_;
        for (char c : name.substr(0, max_name))
            *out++ = c;
        std::size_t count = 0;
        for (long a : args) {
            if (++count > max_args) break;
            *out++ = ' ';
            out = add_number(out, a);
        }
        end_ = out;
    }

    // Bytes 32 to 126 as themselves except '"' and '\', every other byte as \xNN.
    void add_quoted(std::string_view text) {
        static constexpr char hex[] = "0123456789ABCDEF";
        char* out = end_;
        *out++ = ' ';
        *out++ = '"';
        for (unsigned char c : text.substr(0, 255)) {
            if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
                *out++ = static_cast<char>(c);
            } else {
                *out++ = '\\';
                *out++ = 'x';
                *out++ = hex[c >> 4];
                *out++ = hex[c & 0x0F];
            }
        }
        *out++ = '"';
        end_ = out;
    }

    std::string_view text() const { return {buffer_, static_cast<std::size_t>(end_ - buffer_)}; }

  private:
    char* add_number(char* out, long long value) {
        if (value >= 0 && value < 1000) {
            const auto& entry = small_numbers[static_cast<std::size_t>(value)];
            std::memcpy(out, entry.data(), entry.size());
            return out + entry[3];
        }
        return std::to_chars(out, buffer_ + sizeof buffer_, value).ptr;
    }

    void start_time(std::int64_t time_us) {
        char* out = add_number(buffer_, time_us / 1000);
        const long long micro = time_us % 1000;
        *out++ = '.';
        *out++ = static_cast<char>('0' + micro / 100);
        *out++ = static_cast<char>('0' + micro / 10 % 10);
        *out++ = static_cast<char>('0' + micro % 10);
        *out++ = ' ';
        time_size_ = static_cast<std::size_t>(out - buffer_);
        time_us_ = time_us;
    }

    char buffer_[max_line];
    char* end_ = buffer_;
    std::int64_t time_us_ = -1;  // the time whose text the buffer starts with
    std::size_t time_size_ = 0;
};

LineBuilder line;

}  // namespace

void write_trace_line(std::string_view name, std::initializer_list<long> args) {
    line.start(host().now_us(), name, args);
    host().trace(line.text());
}

void write_trace_line_text(std::string_view name, std::initializer_list<long> args,
                           std::string_view text) {
    line.start(host().now_us(), name, args);
    line.add_quoted(text);
    host().trace(line.text());
}

}  // namespace pelzak
