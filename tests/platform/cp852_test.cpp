#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host_kit/cp852.h"
#include "host_kit/utf8.h"

namespace pelzak {
namespace {

// The C library's converter between two character sets, closed however the test ends.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The bytes that in converts to, or nullopt where the converter refuses it.
    std::optional<std::string> convert(std::string in) {
        char out[16];
        char* in_next = in.data();
        std::size_t in_left = in.size();
        char* out_next = out;
        std::size_t out_left = sizeof out;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in_next, &in_left, &out_next, &out_left) == static_cast<std::size_t>(-1))
            return std::nullopt;
        return std::string(out, out_next);
    }

  private:
    iconv_t cd_;
};

std::string utf32(char32_t c) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    return bytes;
}

TEST(Cp852, EveryByteReadsAsIconvReadsIt) {
    Converter to_unicode("UTF-32LE", "CP852");
    ASSERT_TRUE(to_unicode.ok());
    for (int b = 0; b < 256; ++b) {
        const auto code = static_cast<std::uint8_t>(b);
        EXPECT_EQ(to_unicode.convert(std::string(1, static_cast<char>(b))),
                  utf32(cp852::character(code)))
            << "byte " << b;
    }
}

// Every Unicode character: the code page has a code for it exactly where iconv gives one byte,
// the same byte. (iconv drops the tag characters, U+E0000 to U+E007F, giving no byte at all: the
// code page lacks them.)
TEST(Cp852, EveryCharacterHasIconvsCodeOrNone) {
    Converter to_cp852("CP852", "UTF-32LE");
    ASSERT_TRUE(to_cp852.ok());
    int coded = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::optional<std::string> expected = to_cp852.convert(utf32(c));
        if (expected && expected->empty()) expected.reset();
        const std::optional<std::uint8_t> code = cp852::code(c);
        ASSERT_EQ(code.has_value(), expected.has_value()) << "U+" << std::hex << unsigned(c);
        if (!code) continue;
        ++coded;
        ASSERT_EQ(std::string(1, static_cast<char>(*code)), *expected)
            << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(coded, 256);  // one character for each byte, none twice
}

struct PolishLetter {
    std::string_view utf8;
    std::uint8_t code;
};

constexpr PolishLetter polish_letters[] = {
    {"ą", 0xA5}, {"ć", 0x86}, {"ę", 0xA9}, {"ł", 0x88}, {"ń", 0xE4}, {"ó", 0xA2},
    {"ś", 0x98}, {"ź", 0xAB}, {"ż", 0xBE}, {"Ą", 0xA4}, {"Ć", 0x8F}, {"Ę", 0xA8},
    {"Ł", 0x9D}, {"Ń", 0xE3}, {"Ó", 0xE0}, {"Ś", 0x97}, {"Ź", 0x8D}, {"Ż", 0xBD},
};

TEST(Cp852, PolishLettersBothWays) {
    for (const PolishLetter& l : polish_letters) {
        const cp852::Codes typed = cp852::from_utf8(l.utf8);
        EXPECT_TRUE(typed.complete) << l.utf8;
        EXPECT_EQ(typed.bytes, std::string(1, static_cast<char>(l.code))) << l.utf8;
        EXPECT_EQ(cp852::to_utf8(std::string(1, static_cast<char>(l.code))), l.utf8);
    }
}

TEST(Cp852, AsciiIsItselfControlCodesIncluded) {
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += static_cast<char>(c);
    EXPECT_EQ(cp852::to_utf8(ascii), ascii);
    const cp852::Codes typed = cp852::from_utf8(ascii);
    EXPECT_TRUE(typed.complete);
    EXPECT_EQ(typed.bytes, ascii);
}

TEST(Cp852, TextScreenBytesAsUtf8) {
    // The box pieces and the no-break space of the upper half, beside ASCII.
    EXPECT_EQ(cp852::to_utf8("\xC9\xCD\xBB Z\xA7 \xFF"), "╔═╗ Zž \u00A0");
}

struct TypedCase {
    std::string_view utf8;
    std::string_view bytes;  // code page 852
    bool complete;
};

// What a host's text gives: the characters the code page has, the rest left out.
constexpr TypedCase typed_cases[] = {
    {"Zażółć gęślą", "Za\xBE\xA2\x88\x86 g\xA9\x98l\xA5", true},
    {"", "", true},
    {"a€b", "ab", false},                       // the euro sign: not in the code page
    {"a\xF0\x9F\x98\x80z", "az", false},        // a character beyond the first 65536
    {"a\x80\xBFz", "az", false},                // stray continuation bytes
    {"a\xC4", "a", false},                      // ą cut short at the end
    {"\xC4\x41\xC4\x85", "A\xA5", false},       // ą cut short before a character
    {"\xC0\xA1\xE0\x81\x81", "", false},        // overlong forms of ! and A
    {"\xED\xA0\x80x", "x", false},              // a surrogate
    {"\xF4\x90\x80\x80x", "x", false},          // beyond U+10FFFF
    {"\xF8\x88\x80\x80\x80x\xFF", "x", false},  // bytes that start no character
};

TEST(Cp852, Utf8TextKeepsWhatTheCodePageHas) {
    for (const TypedCase& t : typed_cases) {
        const cp852::Codes typed = cp852::from_utf8(t.utf8);
        EXPECT_EQ(typed.bytes, t.bytes) << t.utf8;
        EXPECT_EQ(typed.complete, t.complete) << t.utf8;
    }
}

struct DecodeCase {
    std::string_view text;
    char32_t character;
    std::size_t length;
};

constexpr DecodeCase decode_cases[] = {
    {"A rest", U'A', 1},
    {"ą rest", U'ą', 2},
    {"€", U'€', 3},
    {"\xF0\x9F\x98\x80", 0x1F600, 4},
    {"\U0010FFFF", 0x10FFFF, 4},
    {"", 0, 0},
    {"\xE2\x82", 0, 0},
    {"\xE2\x82\x41", 0, 0},
};

TEST(Utf8, FirstCharacterAndBackAgain) {
    for (const DecodeCase& d : decode_cases) {
        const utf8::Decoded got = utf8::first_character(d.text);
        EXPECT_EQ(got.length, d.length) << d.text;
        EXPECT_EQ(got.character, d.character) << d.text;
        if (d.length == 0) continue;
        std::string written;
        utf8::append(written, d.character);
        EXPECT_EQ(written, d.text.substr(0, d.length));
    }
}

}  // namespace
}  // namespace pelzak
