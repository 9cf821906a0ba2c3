/*
 * Loads pelzak.ini in many states and compares the exit status, the printed text and, where the
 * load succeeds, the five fields. Byte strings come from the LoadCase tables, which share one test
 * body; failing system calls come from the ReadFault table. The GameDir has to exist before a file
 * is put in place, because the files are named relative to it. An error is checked as a DOS number
 * plus the site that reports it, so the right number at the wrong operation still fails.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pc/dos_file.h"
#include "settings/io_sites.h"
#include "settings_runs.h"
#include "support/game_dir.h"
#include "support/os_call_faults.h"

namespace pelzak {
namespace {

using namespace std::string_literals;
using test::error_report;
using test::GameDir;
using test::load_here;
using test::Stored;

// The 68 bytes of sound on, level 5, countdown 3, Ala with 120 points.
const std::string written_example =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\nAla\r\n120\r\n";

// error picks the branch of the test: 0 compares expected, any other number compares the report
// and leaves expected unread.
struct LoadCase {
    const char* name;
    std::string bytes;
    Stored expected;  // the fields after the load (when it ends without an error)
    int error = 0;    // otherwise the run-time error's number
    std::uint16_t site = 0;
};

std::string level_line(const std::string& token) {
    return "[Poziom]\r\n" + token + "\r\n";
}

// level is the value after the conversion to 16 bits. level_is("hex", "$1F", 31) loads
// "[Poziom]\r\n$1F\r\n" and expects {"", 31, 0, "", 0}, with error and site left at 0.
LoadCase level_is(const char* name, const std::string& token, int level) {
    return {name, level_line(token), {"", level, 0, "", 0}};
}

// The site is the read of the level number, so the same error raised at the header line would not
// pass.
LoadCase bad_level(const char* name, const std::string& token) {
    return {name, level_line(token), {}, dos_error::invalid_numeric_format, io_site::level_number};
}

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

class LoadBytes : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadBytes, GivesTheFieldsOrTheErrorNumber) {
    const LoadCase& c = GetParam();
    GameDir dir;
    dir.write("pelzak.ini", c.bytes);
    const auto load = load_here();
    if (c.error == 0) {
        EXPECT_EQ(load.run.status, 0) << load.run.text;
        EXPECT_EQ(load.run.text, "");
        EXPECT_EQ(load.loaded, c.expected);
    } else {
        EXPECT_EQ(load.run.status, c.error);
        EXPECT_EQ(load.run.text, error_report(c.error, c.site));
    }
}

// 45 bytes more than the 255 a text keeps. The surplus has to be dropped up to the line end, or
// the [Poziom] section behind it would not be found.
const std::string long_text(300, 'A');

// Lines end at CR, with one LF directly behind it taken along. So "[Dzwiek]\r\r\nTak" gives an
// empty text: the first CR ends the header, the second ends the text, and Tak is then a line that
// matches no header. A number skips control bytes and blanks, line ends included, before its
// token; the rest of its line is dropped, which is why "7 [Odliczanie]" sets the level and no
// countdown. Literals with a zero byte need the s suffix, or the string would stop there.
INSTANTIATE_TEST_SUITE_P(
    Sections, LoadBytes,
    ::testing::Values(
        LoadCase{"written_example", written_example, {"Tak", 5, 3, "Ala", 120}},
        LoadCase{"empty_file", "", {}},
        LoadCase{"reverse_order",
                 "[Najlepszy]\r\nAla\r\n120\r\n[Odliczanie]\r\n3\r\n[Poziom]\r\n5\r\n"
                 "[Dzwiek]\r\nTak\r\n",
                 {"Tak", 5, 3, "Ala", 120}},
        LoadCase{"repeated_sections_keep_the_last",
                 written_example + "[Poziom]\r\n9\r\n[Najlepszy]\r\nOla\r\n7\r\n",
                 {"Tak", 9, 3, "Ola", 7}},
        LoadCase{"missing_sections_stay_zero", "[Poziom]\r\n5\r\n", {"", 5, 0, "", 0}},
        LoadCase{"lower_case_header_and_its_number_are_passed_over",
                 "[poziom]\r\n7\r\n[Odliczanie]\r\n4\r\n",
                 {"", 0, 4, "", 0}},
        LoadCase{"header_with_trailing_blank", "[Poziom] \r\n7\r\n", {}},
        LoadCase{"number_behind_an_empty_line", "[Poziom]\r\n\r\n7\r\n", {"", 7, 0, "", 0}},
        LoadCase{"rest_of_the_number_line_passed_over",
                 "[Poziom]\r\n7 [Odliczanie]\r\n[Dzwiek]\r\nNie\r\n",
                 {"Nie", 7, 0, "", 0}},
        LoadCase{"header_as_the_last_line", "[Poziom]\r\n", {}},
        LoadCase{"header_without_a_line_end", "[Dzwiek]", {}},
        LoadCase{"text_line_without_a_line_end", "[Dzwiek]\r\nTak", {"Tak", 0, 0, "", 0}},
        LoadCase{"best_name_empty_then_score", "[Najlepszy]\r\n\r\n50\r\n", {"", 0, 0, "", 50}},
        LoadCase{"lines_ending_in_lf_alone_give_no_header",
                 "[Dzwiek]\nTak\n[Poziom]\n5\n[Odliczanie]\n3\n[Najlepszy]\nAla\n120\n",
                 {}},
        LoadCase{"lone_lf_is_an_ordinary_byte_of_the_text",
                 "[Dzwiek]\r\n\nTak\r\n",
                 {"\nTak", 0, 0, "", 0}},
        LoadCase{"cr_alone_ends_a_line", "[Dzwiek]\rTak\r[Poziom]\r5\r", {"Tak", 5, 0, "", 0}},
        LoadCase{"cr_takes_only_one_lf_along", "[Dzwiek]\r\r\nTak\r\n", {}},
        LoadCase{"long_text_keeps_255_bytes",
                 "[Dzwiek]\r\n" + long_text + "\r\n[Poziom]\r\n5\r\n",
                 {std::string(255, 'A'), 5, 0, "", 0}},
        LoadCase{"header_beyond_255_bytes_is_passed_over",
                 std::string(255, 'x') + "[Poziom]\r\n5\r\n",
                 {}},
        LoadCase{"texts_are_bytes",
                 "[Najlepszy]\r\n\xA2\x88\0\x7F\xFF\t \r\n-1\r\n"s,
                 {"", 0, 0, "\xA2\x88\0\x7F\xFF\t "s, -1}},
        LoadCase{"control_bytes_before_a_number",
                 "[Poziom]\r\n\t\x01\0 \n\x1F 9\r\n"s,
                 {"", 9, 0, "", 0}},
        LoadCase{"bad_best_score_is_reported_at_its_read",
                 "[Najlepszy]\r\nAla\r\nsto\r\n",
                 {},
                 dos_error::invalid_numeric_format,
                 io_site::best_score_number},
        LoadCase{"bad_countdown_is_reported_at_its_read",
                 "[Odliczanie]\r\n3.5\r\n",
                 {},
                 dos_error::invalid_numeric_format,
                 io_site::countdown_number}),
    [](const auto& info) { return std::string(info.param.name); });

// A byte 26 ends the text wherever it stands, and nothing behind it is read.
INSTANTIATE_TEST_SUITE_P(
    EndOfText, LoadBytes,
    ::testing::Values(LoadCase{"only_byte_26", "\x1A", {}},
                      LoadCase{"hides_the_sections_behind_it",
                               "[Dzwiek]\r\nTak\r\n\x1A[Poziom]\r\n5\r\n",
                               {"Tak", 0, 0, "", 0}},
                      LoadCase{"number_behind_it_reads_as_0",
                               "[Poziom]\r\n\x1A"
                               "7\r\n",
                               {}},
                      LoadCase{"ends_a_text_line",
                               "[Dzwiek]\r\nTa\x1Ak\r\n[Poziom]\r\n5\r\n",
                               {"Ta", 0, 0, "", 0}},
                      LoadCase{"ends_a_number_token", "[Poziom]\r\n7\x1A", {"", 7, 0, "", 0}},
                      LoadCase{"ends_a_header_line", "[Poziom]\x1A\r\n5\r\n", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A token is read as a 32-bit number and its low 16 bits are kept: 65535 is $FFFF and gives -1,
// -2147483648 is $80000000 and gives 0. Decimal tokens outside the signed 32-bit range are errors,
// while hex may use all 32 bits, so $FFFF7FFF is accepted and gives 32767. The literal "\xA2" "7"
// is split because a hex escape takes in the hex digits that follow it.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LoadBytes,
    ::testing::Values(
        level_is("plain", "7", 7), level_is("plus", "+12", 12), level_is("minus", "-3", -3),
        level_is("hex", "$1F", 31), level_is("hex_lower_case", "$ff", 255),
        level_is("hex_negated", "-$10", -16), level_is("hex_all_ones", "+$FFFFFFFF", -1),
        level_is("low_16_bits_wrap", "65535", -1), level_is("wraps_to_minimum", "32768", -32768),
        level_is("largest_32_bit", "2147483647", -1), level_is("smallest_32_bit", "-2147483648", 0),
        level_is("hex_largest", "$FFFF7FFF", 32767),
        level_is("token_of_32_bytes", "00000000000000000000000000000042", 42),
        // The token stops after 32 bytes; the 33rd is passed over with the rest of the line.
        level_is("token_of_33_bytes", "000000000000000000000000000000007", 0),
        level_is("tab_ends_the_token", "12\t34", 12), bad_level("letter_after_digits", "7x"),
        bad_level("letters", "abc"), bad_level("dollar_alone", "$"), bad_level("minus_alone", "-"),
        bad_level("plus_alone", "+"), bad_level("sign_after_dollar", "$-1"),
        bad_level("two_signs", "+-1"), bad_level("dollar_inside", "1$2"),
        bad_level("beyond_32_bit", "2147483648"), bad_level("below_32_bit", "-2147483649"),
        bad_level("hex_beyond_32_bits", "$100000000"),
        bad_level("long_token_out_of_range", "100000000000000000000000000000000"),
        bad_level("byte_above_127",
                  "\xA2"
                  "7"),
        bad_level("byte_127", "7\x7F")),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadErrors, MissingFileIsError2) {
    GameDir dir;
    const auto load = load_here();
    EXPECT_EQ(load.run.status, 2);
    EXPECT_EQ(load.run.text, error_report(2, io_site::open));
}

// Only a regular file is read: anything else of that name is access denied at once. Read as
// files, /dev/zero would never end and a pipe without a writer would never open.
TEST(LoadErrors, AnythingButARegularFileIsError5AtOnce) {
    struct Target {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and reach the folder through
        // relative names.
        void (*make)();
    };
    const Target targets[] = {
        {"a folder", [] { std::filesystem::create_directory("pelzak.ini"); }},
        {"a pipe", [] { ASSERT_EQ(mkfifo("pelzak.ini", 0644), 0); }},
        {"a link to /dev/zero", [] { std::filesystem::create_symlink("/dev/zero", "pelzak.ini"); }},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        // A new folder for each target, because create_symlink and mkfifo fail when the name is
        // taken.
        GameDir dir;
        target.make();
        const auto load = load_here();
        EXPECT_EQ(load.run.status, 5);
        EXPECT_EQ(load.run.text, error_report(5, io_site::open));
    }
}

// ru_maxrss is in KiB on Linux and is the highest value so far, which never falls. The difference
// of two readings tells how far the peak rose in between.
long peak_memory_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A file of a gigabyte (sparse: its middle is zero bytes) is read as its first MiB, through a
// small buffer: its first line yields 255 bytes, and the section behind the gap is never seen.
TEST(LoadLargeFile, GigabyteFileIsReadAsItsFirstMebibyteInLittleMemory) {
    GameDir dir;
    {
        std::ofstream out("pelzak.ini", std::ios::binary);
        out << "[Dzwiek]\r\nTak";
        // Writing behind the end leaves a hole, which reads as zero bytes.
        out.seekp(std::streamoff{1} << 30);
        out << "\r\n[Poziom]\r\n5\r\n";
        ASSERT_TRUE(out.good());
    }
    const long before_kb = peak_memory_kb();
    const auto load = load_here();
    EXPECT_EQ(load.run.status, 0) << load.run.text;
    // 3 bytes of Tak and 252 zero bytes make the 255 that a text keeps; the level stays 0 because
    // its section lies a gigabyte in.
    EXPECT_EQ(load.loaded, (Stored{"Tak" + std::string(252, '\0'), 0, 0, "", 0}));
    // 64 * 1024 KiB are 64 MiB, a sixteenth of the file, so holding the whole file in memory would
    // fail here.
    EXPECT_LT(peak_memory_kb() - before_kb, 64 * 1024);
    std::filesystem::remove("pelzak.ini");
}

// The text ends after exactly 1048576 bytes: a number cut there reads as what came before.
TEST(LoadLargeFile, TheTextEndsAfterTheFirstMebibyte) {
    constexpr std::size_t mebibyte = 1 << 20;
    const std::string section = "[Poziom]\r\n57\r\n";
    struct Case {
        std::size_t section_start;
        int level;
    };
    // The section has 14 bytes, so a start at 1048576 - 14 = 1048562 lets it end exactly at the
    // limit. Starting 3 later leaves 11 of its bytes, "[Poziom]\r\n5", and the level is 5.
    // Starting 4 later leaves the header line alone, and a number at the end of the text reads as
    // 0.
    const Case cases[] = {
        {mebibyte - section.size(), 57},     // the whole section inside
        {mebibyte - section.size() + 3, 5},  // "7" and the line end beyond
        {mebibyte - section.size() + 4, 0},  // the whole number beyond
        {mebibyte, 0},                       // the section beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section_start);
        GameDir dir;
        // Lines of filler in front, each ending in CR LF.
        std::string bytes;
        while (bytes.size() < c.section_start) {
            // A line needs at least 2 bytes for CR LF, or line - 2 would wrap around. The starts
            // above leave 562, 565, 566 and 576 bytes for the last line.
            const std::size_t line = std::min<std::size_t>(1000, c.section_start - bytes.size());
            bytes += std::string(line - 2, 'x') + "\r\n";
        }
        ASSERT_EQ(bytes.size(), c.section_start);
        // The countdown section begins at the limit or behind it in all four cases, so a countdown
        // of 4 would mean that the load read too far.
        dir.write("pelzak.ini", bytes + section + "[Odliczanie]\r\n4\r\n");
        const auto load = load_here();
        EXPECT_EQ(load.run.status, 0) << load.run.text;
        EXPECT_EQ(load.loaded, (Stored{"", c.level, 0, "", 0}));
    }
}

// skip is how many calls of that kind succeed before the one that fails with os_error; error and
// site are what the program has to report for it.
struct ReadFault {
    const char* name;
    OsCall call;
    int skip;
    int os_error;
    int error;
    std::uint16_t site;
};

void PrintTo(const ReadFault& f, std::ostream* out) {
    *out << f.name;
}

class LoadFaults : public ::testing::TestWithParam<ReadFault> {};

// The operating system's failures become DOS's numbers, reported at the operation that failed.
TEST_P(LoadFaults, EndTheLoadWithTheirNumberAtTheFailingRead) {
    const ReadFault& f = GetParam();
    GameDir dir;
    // The blanks before the number fill the first 16384 bytes read, and the text of "[Dzwiek]"
    // spans the second and third reads.
    dir.write("pelzak.ini", "[Poziom]\r\n" + std::string(16374, ' ') + "5\r\n[Dzwiek]\r\n" +
                                std::string(40000, 'A') + "\r\n");
    // Set after dir.write(), so that the setup is not affected, and destroyed before dir. With
    // skip 1 the read that should bring the 5 fails; with skip 2 it is the one in the middle of
    // the 40000 bytes of text.
    OsCallFailure failure(f.call, f.skip, f.os_error);
    const auto load = load_here();
    EXPECT_EQ(load.run.status, f.error);
    EXPECT_EQ(load.run.text, error_report(f.error, f.site));
}

// The first read is reported at end_test, because the load tests for the end of the text before it
// reads a line. EIO gives 161 at a read and at the close alike. A failing close ends the load with
// an error although the fields have been read by then.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFaults,
    ::testing::Values(
        ReadFault{"too_many_open_files", OsCall::open, 0, EMFILE, 4, io_site::open},
        ReadFault{"system_file_table_full", OsCall::open, 0, ENFILE, 4, io_site::open},
        ReadFault{"access_denied", OsCall::open, 0, EACCES, 5, io_site::open},
        ReadFault{"path_not_found", OsCall::open, 0, ENOTDIR, 3, io_site::open},
        ReadFault{"medium_gone", OsCall::open, 0, ENOMEDIUM, 152, io_site::open},
        ReadFault{"first_read", OsCall::read, 0, EIO, 161, io_site::end_test},
        ReadFault{"read_of_a_number", OsCall::read, 1, EIO, 161, io_site::level_number},
        ReadFault{"read_inside_a_text", OsCall::read, 2, EIO, 161, io_site::sound_line},
        ReadFault{"unknown_failure", OsCall::read, 0, EOVERFLOW, 162, io_site::end_test},
        ReadFault{"close", OsCall::close, 0, EIO, 161, io_site::close_after_reading}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
