#include "pc/own/trace.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace pelzak {

namespace {

// The longest line: the time, a name, the numbers and a text of 255 bytes, each as \xNN; and
// room for the whole eight bytes that a small number's copy writes.
constexpr std::size_t max_name = 64;
constexpr std::size_t max_args = 8;
constexpr std::size_t max_number = 20;  // "-9223372036854775808"
constexpr std::size_t max_time = 24;
constexpr std::size_t max_line =
    max_time + 1 + max_name + max_args * (1 + max_number) + 3 + 255 * 4 + 8;

// The numbers 0 to 999 as text with the space before them, each in eight bytes: the space and
// the digits, then their count in the last byte. One eight-byte copy puts a number in its line
// (coordinates, colours and key codes are nearly all of a trace's numbers).
using SmallNumber = std::array<char, 8>;
constexpr std::array<SmallNumber, 1000> small_numbers = [] {
    std::array<SmallNumber, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        auto& entry = table[static_cast<std::size_t>(n)];
        int size = 0;
        entry[size++] = ' ';
        if (n >= 100) entry[size++] = static_cast<char>('0' + n / 100);
        if (n >= 10) entry[size++] = static_cast<char>('0' + n / 10 % 10);
        entry[size++] = static_cast<char>('0' + n % 10);
        entry[7] = static_cast<char>(size);
    }
    return table;
}();

// The number with its space before it, at out, which has room for max_number + 8 bytes.
char* add_number(char* out, long long value) {
    if (value >= 0 && value < 1000) [[likely]] {
        const SmallNumber& entry = small_numbers[static_cast<std::size_t>(value)];
        std::memcpy(out, entry.data(), entry.size());
        return out + entry[7];
    }
    *out++ = ' ';
    return std::to_chars(out, out + max_number, value).ptr;
}

// Makes the lines. Most calls come in bursts of one name at one virtual time (a box's lines):
// "TIME NAME" is kept from the line before when both are the same, and the time's text when the
// time is, so that such a line costs its numbers. The writing goes through a local cursor, so
// that the compiler keeps it in a register (a char store could otherwise change a member).
class LineBuilder {
  public:
    // "MS.UUU NAME ARGS..." at out, which has room for max_line bytes; returns its end. The
    // virtual time is in milliseconds with three decimals. The name is a literal: its address
    // and length stand for its text.
    char* put(char* out, std::int64_t time_us, std::string_view name,
              std::initializer_list<long> args) {
        if (time_us != time_us_ || name.data() != name_.data() || name.size() != name_.size())
            [[unlikely]]
            start_prefix(time_us, name);
        // One copy of a fixed length for the usual prefix: out has room for it.
        if (prefix_size_ <= short_prefix) [[likely]] {
            std::memcpy(out, prefix_, short_prefix);
        } else {
            std::memcpy(out, prefix_, prefix_size_);
        }
        out += prefix_size_;
        const long* arg = args.begin();
        const long* const end = args.size() > max_args ? arg + max_args : args.end();
        for (; arg != end; ++arg)
            out = add_number(out, *arg);
        return out;
    }

    // The line in the builder's own buffer, with the text quoted after the numbers where given.
    std::string_view make(std::int64_t time_us, std::string_view name,
                          std::initializer_list<long> args, const std::string_view* text) {
        char* out = put(line_, time_us, name, args);
        if (text != nullptr) out = add_quoted(out, *text);
        return {line_, static_cast<std::size_t>(out - line_)};
    }

  private:
    static constexpr std::size_t short_prefix = 32;

    // Bytes 32 to 126 as themselves except '"' and '\', every other byte as \xNN.
    static char* add_quoted(char* out, std::string_view text) {
        static constexpr char hex[] = "0123456789ABCDEF";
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
        return out;
    }

    [[gnu::noinline]] void start_prefix(std::int64_t time_us, std::string_view name) {
        if (time_us != time_us_) {
            char* out = std::to_chars(prefix_, prefix_ + max_time, time_us / 1000).ptr;
            const long long micro = time_us % 1000;
            *out++ = '.';
            *out++ = static_cast<char>('0' + micro / 100);
            *out++ = static_cast<char>('0' + micro / 10 % 10);
            *out++ = static_cast<char>('0' + micro % 10);
            *out++ = ' ';
            time_size_ = static_cast<std::size_t>(out - prefix_);
            time_us_ = time_us;
        }
        const std::string_view kept = name.substr(0, max_name);
        std::memcpy(prefix_ + time_size_, kept.data(), kept.size());
        prefix_size_ = time_size_ + kept.size();
        name_ = name;
    }

    // "TIME NAME", and room for the fixed copy's reading past it.
    char prefix_[max_time + 1 + max_name + short_prefix] = {};
    std::size_t prefix_size_ = 0;
    std::size_t time_size_ = 0;
    // The time and the name whose text the prefix holds.
    std::int64_t time_us_ = -1;
    std::string_view name_;
    char line_[max_line];
};

LineBuilder builder;

// The room the run's host lends, if any.
TraceRoom* lent_room = nullptr;

// Where the host lends room for the longest line, the line is written there.
TraceRoom* room_for_a_line() {
    TraceRoom* room = lent_room;
    if (room != nullptr && room->end - room->next >= static_cast<std::ptrdiff_t>(max_line))
        [[likely]]
        return room;
    return nullptr;
}

[[gnu::noinline]] void hand_over(std::int64_t time_us, std::string_view name,
                                 std::initializer_list<long> args, const std::string_view* text) {
    host().trace(builder.make(time_us, name, args, text));
}

}  // namespace

void start_trace(Host& host) {
    trace_on = host.tracing();
    lent_room = trace_on ? host.trace_room() : nullptr;
}

void write_trace_line(std::string_view name, std::initializer_list<long> args) {
    const std::int64_t now = host().now_us();
    if (TraceRoom* room = room_for_a_line()) [[likely]] {
        char* out = builder.put(room->next, now, name, args);
        *out++ = '\n';
        room->next = out;
        return;
    }
    hand_over(now, name, args, nullptr);
}

void write_trace_line_text(std::string_view name, std::initializer_list<long> args,
                           std::string_view text) {
    const std::int64_t now = host().now_us();
    if (TraceRoom* room = room_for_a_line()) {
        const std::string_view made = builder.make(now, name, args, &text);
        std::memcpy(room->next, made.data(), made.size());
        room->next[made.size()] = '\n';
        room->next += made.size() + 1;
        return;
    }
    hand_over(now, name, args, &text);
}

}  // namespace pelzak
