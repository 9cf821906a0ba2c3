#include "pc/own/trace.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runs/host_wrapper.h"
#include "runs/run.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

using Trace = test::NullPlatform;

// "MS.UUU NAME ARGS...". The time's text is made once for each new time and kept for the calls
// after it: every line must still carry its own time, also when the next time's text is as long
// or shorter; the numbers are decimal with their sign, the small ones from a table of digits.
TEST_F(Trace, EachLineIsTheVirtualTimeTheNameAndTheNumbers) {
    struct Case {
        std::int64_t at_us;
        long value;
        const char* line;
    };
    const Case cases[] = {
        {0, 0, "0.000 random_below 0 7"},
        {0, 9, "0.000 random_below 9 7"},
        {1, 10, "0.001 random_below 10 7"},
        {90, 42, "0.090 random_below 42 7"},
        {999, 100, "0.999 random_below 100 7"},
        {1000, 639, "1.000 random_below 639 7"},
        {1000, 999, "1.000 random_below 999 7"},
        {123'456, 1000, "123.456 random_below 1000 7"},
        {123'456, 1193181, "123.456 random_below 1193181 7"},
        {123'457, -1, "123.457 random_below -1 7"},
        {123'457, -640, "123.457 random_below -640 7"},
        {3'600'000'007, LONG_MAX, "3600000.007 random_below 9223372036854775807 7"},
        {3'600'000'007, LONG_MIN, "3600000.007 random_below -9223372036854775808 7"},
    };
    for (const Case& c : cases) {
        host.wait_until(c.at_us);
        trace_call("random_below", {c.value, 7});
        EXPECT_EQ(host.trace_lines().back(), c.line);
    }
    trace_call("line", {0, 479, 639, 1});
    trace_call("mouse_reset");
    EXPECT_EQ(host.trace_lines().end()[-2], "3600000.007 line 0 479 639 1");
    EXPECT_EQ(host.trace_lines().back(), "3600000.007 mouse_reset");

    // The next run starts again at time 0, after a longer time's text.
    test::NullHost next;
    reset_platform(next);
    trace_call("closegraph");
    EXPECT_EQ(next.trace_lines(), std::vector<std::string>{"0.000 closegraph"});
    reset_platform(host);
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Printable ASCII stays as it is except the quote and the backslash; every other byte is \xNN
// with capital hex digits; at most 255 bytes of the text are written.
TEST_F(Trace, TextIsQuotedWithItsOtherBytesInHex) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const std::vector<Case> cases = {
        {"", R"("")"},
        {"Wynik: 10 ~", R"("Wynik: 10 ~")"},
        {"a\"b\\c", R"("a\x22b\x5Cc")"},
        {std::string("\0\x1F\x7F\x80\xA5\xFF", 6), R"("\x00\x1F\x7F\x80\xA5\xFF")"},
        {std::string(300, 'x'), '"' + repeated("x", 255) + '"'},
        {std::string(300, '\n'), '"' + repeated("\\x0A", 255) + '"'},
    };
    for (const Case& c : cases) {
        trace_call_text("outtextxy", {12, 400}, c.text);
        EXPECT_EQ(host.trace_lines().back(), "0.000 outtextxy 12 400 " + c.quoted);
    }
}

// A host that lends the trace a room of a given size, as the simulator lends its file's buffer:
// what the trace wrote there and the lines it handed over make one text, in their order.
class LendingHost final : public HostWrapper {
  public:
    LendingHost(Host& clock, std::size_t room_bytes) : HostWrapper(clock), buffer_(room_bytes) {
        lend();
    }

    bool tracing() const override { return true; }
    TraceRoom* trace_room() override { return buffer_.empty() ? nullptr : &room_; }
    void trace(std::string_view line) override {
        take();
        text_ += line;
        text_ += '\n';
        ++handed_over_;
    }

    std::string text() {
        take();
        return text_;
    }
    int handed_over() const { return handed_over_; }

  private:
    void take() {
        text_.append(buffer_.data(), room_.next);
        lend();
    }
    void lend() {
        room_.next = buffer_.data();
        room_.end = buffer_.data() + buffer_.size();
    }

    std::vector<char> buffer_;
    TraceRoom room_;
    std::string text_;
    int handed_over_ = 0;
};

// Lines at times, names and numbers of every kind, texts among them, and the same name at a new
// time and a new name at the same time (the kept "TIME NAME" must follow both).
void trace_a_mix(Host& clock) {
    const long numbers[] = {0, 7, 42, 999, 1000, 1193181, -1, -640, LONG_MAX, LONG_MIN};
    std::int64_t at_us = 0;
    for (int round = 0; round < 40; ++round) {
        for (const long n : numbers) {
            trace_call("line", {n, 1, 639, n});
            trace_call("setcolor", {n});
            trace_call("line", {2, n, 3, 4});
        }
        trace_call_text("outtextxy", {12, 400}, round % 2 == 0 ? "Wynik: \"10\"" : "\xA5");
        trace_call("mouse_reset");
        at_us += round % 3 == 0 ? 1 : 999'999;
        clock.wait_until(at_us);
    }
}

// Lines written in place in the host's room are the lines handed over one by one, byte for byte,
// line ends included, whether the room holds many lines, fills up now and then (each line after
// that handed over until the host lends the room again) or is never lent.
TEST(TraceRoom, LinesWrittenInPlaceAreTheLinesHandedOver) {
    test::NullHost plain;
    reset_platform(plain);
    trace_a_mix(plain);
    std::string expected;
    for (const std::string& line : plain.trace_lines())
        expected += line + '\n';

    struct Case {
        const char* name;
        std::size_t room_bytes;
        bool some_handed_over;
    };
    for (const Case& c : {Case{"no room", 0, true}, Case{"room for a few lines", 1'400, true},
                          Case{"room for all", 1 << 20, false}}) {
        SCOPED_TRACE(c.name);
        test::NullHost clock;
        LendingHost lending(clock, c.room_bytes);
        reset_platform(lending);
        trace_a_mix(clock);
        EXPECT_EQ(lending.text(), expected);
        EXPECT_EQ(lending.handed_over() > 0, c.some_handed_over);
    }
    test::NullHost after;
    reset_platform(after);
}

}  // namespace
}  // namespace pelzak
