/*
 * Checks how parse_script turns script text into timed actions, or into a ScriptError with a line
 * number and a message. Scripts meant to be read go through parsed(), which unwraps the result for
 * the test to compare. The table-driven tests examine the result themselves, since many of their
 * cases expect an error: one table tries numbers at and past the ends of their ranges, the other
 * tries lines around the length limit. That limit is checked for text in memory and for streams,
 * with EndlessLine counting how much gets read.
 */
#include <gtest/gtest.h>

#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <variant>
#include <vector>

#include "hosts/sim/script.h"

namespace pelzak::sim {
namespace {

// A script that is refused fails the test here without stopping it, and the empty list then trips
// the caller's size or content check. Callers that index the list must therefore ASSERT its size
// first.
std::vector<Action> parsed(std::string_view text) {
    auto result = parse_script(text);
    if (auto* error = std::get_if<ScriptError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<std::vector<Action>>(result);
}

TEST(Script, WaitsMoveTheTimeOfTheActionsAfterThem) {
    const auto actions = parsed("key a\r\nwait 100\n\n# a comment\nkey b c\nwait 50\nmouse 3 4\n");
    // The waits, the blank line and the comment give no actions of their own, and `key b c` gives
    // two at the same time. Waits are in milliseconds and times in microseconds, so b and c fall
    // at 100 * 1000 and the pointer at (100 + 50) * 1000.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].time_us, 0);
    EXPECT_EQ(actions[1].time_us, 100'000);
    EXPECT_EQ(actions[2].time_us, 100'000);
    EXPECT_EQ(actions[3].time_us, 150'000);
    EXPECT_EQ(actions[3].kind, Action::Kind::pointer);
    EXPECT_EQ(actions[3].x, 3);
    EXPECT_EQ(actions[3].y, 4);
}

TEST(Script, ClickIsMovePressWaitRelease) {
    const auto actions = parsed("click 100 200 right\nkey x\n");
    // Three actions come from the click and one from the key. The click's wait shows only in the
    // times: the release and the key after it are both at 20 ms.
    ASSERT_EQ(actions.size(), 4u);
    EXPECT_EQ(actions[0].kind, Action::Kind::pointer);
    EXPECT_EQ(actions[1].kind, Action::Kind::press);
    EXPECT_EQ(actions[1].button, 2);
    EXPECT_EQ(actions[2].kind, Action::Kind::release);
    EXPECT_EQ(actions[2].time_us, 20'000);
    EXPECT_EQ(actions[3].time_us, 20'000);  // the click's wait moves the script on
}

TEST(Script, TypeGivesCodePage852Codes) {
    const auto actions = parsed("type Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ\n");
    std::string codes;
    for (const Action& a : actions)
        codes += static_cast<char>(a.code);
    // Comparing the joined codes checks their number and order too. A hex escape takes in every
    // hex digit that follows it, so a letter from a to f right after one would need the literal
    // split there.
    EXPECT_EQ(codes,
              "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5 ja\xAB\xE4 "
              "\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD");
}

TEST(Script, KeyNamesGiveTheCodesThePcQueues) {
    struct Case {
        const char* name;
        std::uint8_t code, scan;
    };
    // Keys without a character have code 0 and differ only in their scan code. Ctrl with a letter
    // gives the letter's place in the alphabet (A is 1, Z is 26) but keeps the scan code of the
    // plain key: Ctrl+A and a are both 30.
    const Case cases[] = {
        {"Enter", 13, 28}, {"Esc", 27, 1},    {"Backspace", 8, 14}, {"Tab", 9, 15},
        {"Space", 32, 57}, {"Up", 0, 72},     {"Down", 0, 80},      {"Left", 0, 75},
        {"Right", 0, 77},  {"Home", 0, 71},   {"End", 0, 79},       {"PgUp", 0, 73},
        {"PgDn", 0, 81},   {"Ins", 0, 82},    {"Del", 0, 83},       {"F1", 0, 59},
        {"F10", 0, 68},    {"F11", 0, 133},   {"F12", 0, 134},      {"Alt+X", 0, 45},
        {"Alt+A", 0, 30},  {"Ctrl+A", 1, 30}, {"Ctrl+Z", 26, 44},   {"a", 'a', 30},
        {"7", '7', 8},     {";", ';', 39}};
    for (const Case& c : cases) {
        const auto actions = parsed(std::string("key ") + c.name);
        ASSERT_EQ(actions.size(), 1u) << c.name;
        EXPECT_EQ(actions[0].code, c.code) << c.name;
        EXPECT_EQ(actions[0].scan, c.scan) << c.name;
    }
    const auto brk = parsed("key Ctrl+Break");
    ASSERT_EQ(brk.size(), 1u);
    EXPECT_EQ(brk[0].kind, Action::Kind::ctrl_break);
}

}  // namespace
}  // namespace pelzak::sim

namespace pelzak::sim {
namespace {

struct NumberCase {
    const char* name;
    const char* script;
    int error_line;       // 0: the script is read
    const char* message;  // part of the error's message
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptNumbers : public ::testing::TestWithParam<NumberCase> {};

// Every number is read whole and checked against its range: nothing wraps round, nothing is
// read as a smaller number, and the script's time stays within what the clock can count.
TEST_P(ScriptNumbers, AreReadInTheirRangeOrNameTheLine) {
    const NumberCase& c = GetParam();
    auto result = parse_script(c.script);
    if (c.error_line == 0) {
        const auto* error = std::get_if<ScriptError>(&result);
        EXPECT_EQ(error, nullptr) << (error ? error->message : "");
        return;
    }
    const auto* error = std::get_if<ScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, c.error_line);
    EXPECT_NE(error->message.find(c.message), std::string::npos) << error->message;
}

// 2^62 microseconds, the latest script time, in whole milliseconds.
#define LATEST_MS "4611686018427387"

// F4294967297 is 2^32 + 1, which cut to 32 bits would pass for F1. LATEST_MS is 904 microseconds
// short of 2^62, so one more millisecond, or a click's 20, goes past it. The two long waits add up
// to 8 * 10^18 microseconds, which a signed 64-bit number still holds, so only the check against
// the latest time refuses them. A minus zero is refused as a code but read as a position.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptNumbers,
    ::testing::Values(
        NumberCase{"f12", "key F1 F12\n", 0, ""}, NumberCase{"f13", "key F13\n", 1, "F1 to F12"},
        NumberCase{"f_beyond_int", "key F99999999999\n", 1, "F1 to F12"},
        NumberCase{"f_wrapping_to_f1", "wait 1\nkey F4294967297\n", 2, "F1 to F12"},
        NumberCase{"f0", "key F0\n", 1, "F1 to F12"},
        NumberCase{"f_leading_zero", "key F01\n", 1, "F1 to F12"},
        NumberCase{"wait_zero", "wait 0\n", 0, ""},
        NumberCase{"wait_to_the_latest_time", "wait " LATEST_MS "\nkey a\n", 0, ""},
        NumberCase{"waits_adding_up_past_it", "wait " LATEST_MS "\nwait 1\n", 2, "clock"},
        NumberCase{"two_long_waits", "wait 4000000000000000\nwait 4000000000000000\n", 2, "clock"},
        NumberCase{"wait_beyond_64_bits", "wait 99999999999999999999\n", 1, "clock"},
        NumberCase{"wait_negative", "wait -1\n", 1, "milliseconds"},
        NumberCase{"wait_with_sign", "wait +5\n", 1, "milliseconds"},
        NumberCase{"wait_in_exponent", "wait 1e3\n", 1, "milliseconds"},
        NumberCase{"click_released_past_it", "wait " LATEST_MS "\nclick 1 1\n", 2, "clock"},
        NumberCase{"codes_at_their_ends", "code 0 0\ncode 255 255\n", 0, ""},
        NumberCase{"code_256", "code 256\n", 1, "0 to 255"},
        NumberCase{"code_negative", "code -1\n", 1, "0 to 255"},
        NumberCase{"code_minus_zero", "code -0\n", 1, "0 to 255"},
        NumberCase{"scan_minus_zero", "code 0 -0\n", 1, "0 to 255"},
        NumberCase{"code_with_plus", "code +5\n", 1, "0 to 255"},
        NumberCase{"scan_256", "code 0 256\n", 1, "0 to 255"},
        NumberCase{"code_beyond_64_bits", "code 99999999999999999999999\n", 1, "0 to 255"},
        NumberCase{"positions_at_their_ends", "mouse 1000000 -1000000\nclick -1000000 0\n", 0, ""},
        NumberCase{"position_minus_zero", "mouse -0 0\n", 0, ""},
        NumberCase{"position_too_far", "mouse 1000001 0\n", 1, "-1000000 to 1000000"},
        NumberCase{"click_too_far", "click 0 -1000001\n", 1, "-1000000 to 1000000"},
        NumberCase{"position_beyond_64_bits", "mouse 0 99999999999999999999\n", 1,
                   "-1000000 to 1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::sim

namespace pelzak::sim {
namespace {

// The bytes of one line that does not end (64 MiB, then the stream's end), after a first line;
// counts what it gave.
class EndlessLine : public std::streambuf {
  public:
    explicit EndlessLine(std::string first) : first_(std::move(first)) {
        setg(first_.data(), first_.data(), first_.data() + first_.size());
    }
    std::size_t given() const { return given_; }

  private:
    // Called when the current stretch is used up, so that stretch is counted now and the one
    // handed out next is not counted until the following call: 12 bytes for the test's first text,
    // then 4096 at a time.
    int_type underflow() override {
        given_ += static_cast<std::size_t>(egptr() - eback());
        if (given_ > std::size_t{64} << 20) return traits_type::eof();
        chunk_.assign(4096, 'a');
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        return traits_type::to_int_type('a');
    }
    std::string first_, chunk_;
    std::size_t given_ = 0;
};

// A `type` line that ends after `bytes` bytes in all, its line end not counted.
std::string type_line(std::size_t bytes) {
    // The 5 is the length of "type " with its space. The subtraction is unsigned, so bytes must be
    // at least 5.
    return "type " + std::string(bytes - 5, 'a');
}

struct LineCase {
    const char* name;
    std::string script;
    int error_line;  // 0: the script is read
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptLines : public ::testing::TestWithParam<LineCase> {};

// The longest line is the same whether the script is text in memory or read from a stream.
TEST_P(ScriptLines, LongerThan64KiBIsRefusedNamingTheLine) {
    const LineCase& c = GetParam();
    std::istringstream stream(c.script);
    for (auto result : {parse_script(std::string_view(c.script)), parse_script(stream)}) {
        const auto* error = std::get_if<ScriptError>(&result);
        if (c.error_line == 0) {
            EXPECT_EQ(error, nullptr) << (error ? error->message : "");
            // Going on, rather than returning, lets the stream's result be checked as well.
            continue;
        }
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->line, c.error_line);
        EXPECT_NE(error->message.find("65536 bytes"), std::string::npos) << error->message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLines,
    ::testing::Values(LineCase{"longest", "wait 1\n" + type_line(65536) + "\nkey a\n", 0},
                      LineCase{"longest_with_cr_lf", type_line(65536) + "\r\nkey a\r\n", 0},
                      LineCase{"longest_comment_last", "# " + std::string(65534, 'x'), 0},
                      LineCase{"one_byte_more", "wait 1\n\n" + type_line(65537) + "\n", 3},
                      LineCase{"one_byte_more_last", "key a\n" + type_line(65537), 2},
                      LineCase{"comment_too_long", "# " + std::string(100'000, 'x') + "\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A line that never ends is refused once it is too long: the rest is never read.
TEST(ScriptLines, AnEndlessLineIsRefusedAfterReadingABoundedPart) {
    EndlessLine source("wait 5\ntype ");
    std::istream in(&source);
    const auto result = parse_script(in);
    const auto* error = std::get_if<ScriptError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, 2);
    // Only this check tells an early stop from reading all 64 MiB and refusing the line
    // afterwards. The bound is four times the longest line, which leaves room for reading ahead in
    // blocks.
    EXPECT_LT(source.given(), std::size_t{4 * 65536});
}

}  // namespace
}  // namespace pelzak::sim
