#include "platform/trace.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace pelzak {

namespace {

// The longest line: the time, a name, the numbers and a text of 255 bytes, each as \xNN.
constexpr std::size_t max_name = 64;
constexpr std::size_t max_args = 8;
constexpr std::size_t max_line = 24 + 1 + max_name + max_args * 21 + 3 + 255 * 4;

// Builds one line in place, without allocating.
class LineBuilder {
  public:
    void add(char c) { buffer_[size_++] = c; }
    void add(std::string_view s) {
        s = s.substr(0, max_name);
        std::memcpy(buffer_ + size_, s.data(), s.size());
        size_ += s.size();
    }
    void add_number(long long value) {
        if (value >= 0 && value < 1000) {  // coordinates, colours, codes: most numbers
            if (value >= 100) buffer_[size_++] = static_cast<char>('0' + value / 100);
            if (value >= 10) buffer_[size_++] = static_cast<char>('0' + value / 10 % 10);
            buffer_[size_++] = static_cast<char>('0' + value % 10);
            return;
        }
        size_ = static_cast<std::size_t>(
            std::to_chars(buffer_ + size_, buffer_ + sizeof buffer_, value).ptr - buffer_);
    }
    std::string_view text() const { return {buffer_, size_}; }

    // "MS.UUU NAME ARGS...": the virtual time in milliseconds with three decimals. Many calls
    // come at one time, so the time's text is made once for each new time.
    void start(std::string_view name, std::initializer_list<long> args) {
        static long long last_us = -1;
        static char time_text[32];
        static std::size_t time_size = 0;
        const long long us = host().now_us();
        if (us != last_us) {
            size_ = 0;
            add_number(us / 1000);
            const long long micro = us % 1000;
            add('.');
            add(static_cast<char>('0' + micro / 100));
            add(static_cast<char>('0' + micro / 10 % 10));
            add(static_cast<char>('0' + micro % 10));
            add(' ');
            std::memcpy(time_text, buffer_, size_);
            time_size = size_;
            last_us = us;
        } else {
            std::memcpy(buffer_, time_text, time_size);
            size_ = time_size;
        }
        add(name);
        std::size_t count = 0;
        for (long a : args) {
            if (++count > max_args) break;
            add(' ');
            add_number(a);
        }
    }

    // Bytes 32 to 126 as themselves except '"' and '\', every other byte as \xNN.
    void add_quoted(std::string_view text) {
        static constexpr char hex[] = "0123456789ABCDEF";
        add(' ');
        add('"');
        for (unsigned char c : text.substr(0, 255)) {
            if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
                add(static_cast<char>(c));
            } else {
                add('\\');
                add('x');
                add(hex[c >> 4]);
                add(hex[c & 0x0F]);
            }
        }
        add('"');
    }

  private:
    char buffer_[max_line];
    std::size_t size_ = 0;
};

}  // namespace

void write_trace_line(std::string_view name, std::initializer_list<long> args) {
    LineBuilder line;
    line.start(name, args);
    host().trace(line.text());
}

void write_trace_line_text(std::string_view name, std::initializer_list<long> args,
                           std::string_view text) {
    LineBuilder line;
    line.start(name, args);
    line.add_quoted(text);
    host().trace(line.text());
}

}  // namespace pelzak
