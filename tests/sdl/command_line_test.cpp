// The command line's numbers: each range's edges are taken, one past either edge is refused
// with the option's own words.
#include "programs/window/command_line.h"
#include "programs/window/hall_client.h"

#include <gtest/gtest.h>

namespace pelzak::sdl {
namespace {

// One command line with a number in it, and either the values it yields or the error it stops
// with. The scale and volume of a refused row are not compared.
struct NumberCase {
    const char* name;
    std::vector<std::string> args;
    // Stays 0 in the accepted rows that give no scale, which lies outside the accepted range of 1
    // to 8.
    int scale;                  // what the line gives when taken
    // Empty when the line gives no volume, which keeps that apart from a volume of 0, meaning
    // silence.
    std::optional<int> volume;  //
    const char* error;          // the start of the error; empty: taken
};

// GoogleTest finds this overload through the type's namespace and prints the row's name in place
// of its raw bytes.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreTakenWithinTheirRangeOnly) {
    const NumberCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.args, Language::english);
    // Only the start is compared, so a row need not repeat the range and the hint that follow. For
    // "invalid volume '-1'" the first 19 characters must match. An empty expectation matches
    // whatever the error is, which is why the accepted branch checks again that the error is
    // empty.
    EXPECT_EQ(parsed.error.substr(0, std::string(c.error).size()), c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.volume, c.volume);
    } else {
        EXPECT_NE(parsed.error, "");
    }
}

// The rows sit on both sides of each edge: 0 and 100 against -1 and 101 for the volume, 1 and 8
// against 0 and 9 for the scale. They also mix the spellings, with the value as its own argument,
// after an equals sign, or joined to the short option as in -s0. The -1 must be read as the
// volume's value and not as another option.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Numbers,
    ::testing::Values(NumberCase{"volume_silent", {"--volume", "0"}, 0, 0, ""},
                      NumberCase{"volume_loudest", {"--volume=100"}, 0, 100, ""},
                      NumberCase{"volume_below", {"--volume", "-1"}, 0, {}, "invalid volume '-1'"},
                      NumberCase{
                          "volume_above", {"--volume", "101"}, 0, {}, "invalid volume '101'"},
                      NumberCase{"scale_smallest", {"-s", "1"}, 1, {}, ""},
                      NumberCase{"scale_largest", {"--scale=8"}, 8, {}, ""},
                      NumberCase{"scale_below", {"-s0"}, 0, {}, "invalid scale '0'"},
                      NumberCase{"scale_above", {"--scale", "9"}, 0, {}, "invalid scale '9'"}),
    [](const auto& info) { return std::string(info.param.name); });

// One command line with its replay, or the complete error text. The replay is compared only when
// the error is empty.
struct OperandCase {
    const char* name;
    std::vector<std::string> args;
    const char* replay;  // the replay taken
    const char* error;   // all of the error; empty: taken
};

void PrintTo(const OperandCase& c, std::ostream* os) {
    *os << c.name;
}

class Operands : public ::testing::TestWithParam<OperandCase> {};

// A lone file is a replay to play, as a desktop opens a .pzr file with the program; more than
// one replay, however given, is refused.
TEST_P(Operands, ALoneOneIsTheReplay) {
    const OperandCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.args, Language::english);
    // Compared whole, unlike the numbers' errors, so changing the wording of a message or its
    // closing hint means changing these rows too.
    EXPECT_EQ(parsed.error, c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(parsed.options.replay, c.replay);
    }
}

// After a double dash even --fullscreen is a file name, and a single dash is one as well. A file
// and --replay together give the same message in either order, always naming the lone file. With
// a.pzr followed by --scale 9 the scale is what gets reported, so a bad option wins over the
// operand.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Operands,
    ::testing::Values(
        OperandCase{"lone_file", {"/home/ola/run.pzr"}, "/home/ola/run.pzr", ""},
        OperandCase{"file_among_options", {"-f", "run.pzr", "--scale", "2"}, "run.pzr", ""},
        OperandCase{"replay_option", {"--replay=run.pzr"}, "run.pzr", ""},
        OperandCase{"dash_is_a_file", {"-"}, "-", ""},
        OperandCase{"after_double_dash", {"--", "--fullscreen"}, "--fullscreen", ""},
        OperandCase{"double_dash_alone", {"--"}, "", ""},
        OperandCase{"two_files",
                    {"a.pzr", "b.pzr"},
                    "",
                    "unexpected argument 'b.pzr' (one replay at a time); try 'pelzak --help'"},
        OperandCase{"file_then_replay_option",
                    {"a.pzr", "--replay", "b.pzr"},
                    "",
                    "unexpected argument 'a.pzr' beside --replay; try 'pelzak --help'"},
        OperandCase{"replay_option_then_file",
                    {"--replay", "b.pzr", "a.pzr"},
                    "",
                    "unexpected argument 'a.pzr' beside --replay; try 'pelzak --help'"},
        OperandCase{"empty_file", {""}, "", "the replay file's name is empty; try 'pelzak --help'"},
        OperandCase{"empty_replay_option",
                    {"--replay="},
                    "",
                    "the replay file's name is empty; try 'pelzak --help'"},
        OperandCase{
            "settings_out_with_a_file", {"--settings-out", "out.ini", "a.pzr"}, "a.pzr", ""},
        OperandCase{"settings_out_without_a_replay",
                    {"--settings-out", "out.ini"},
                    "",
                    "--settings-out goes with a replay; try 'pelzak --help'"},
        OperandCase{"option_error_first",
                    {"a.pzr", "--scale", "9"},
                    "",
                    "invalid scale '9' (a whole number from 1 to 8); try 'pelzak --help'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every option's help line has both languages: the Polish help is as long as the English one,
// line for line.
TEST(CommandLine, ScaleModeIsWholeOrFill) {
    // Without the option the mode stays empty, so a caller can tell no choice from either explicit
    // one.
    EXPECT_FALSE(parse_command_line({}, Language::english).options.scale_mode.has_value());
    EXPECT_EQ(parse_command_line({"--scale-mode", "fill"}, Language::english).options.scale_mode,
              ScaleMode::fill);
    EXPECT_EQ(parse_command_line({"--scale-mode=whole"}, Language::english).options.scale_mode,
              ScaleMode::whole);
    // The match is case sensitive: Fill is refused although fill is taken.
    EXPECT_EQ(parse_command_line({"--scale-mode", "Fill"}, Language::english).error,
              "invalid scale mode 'Fill' (whole or fill); try 'pelzak --help'");
    EXPECT_EQ(parse_command_line({"--scale-mode"}, Language::english).error,
              "option '--scale-mode' requires an argument; try 'pelzak --help'");
}

// Equal newline counts catch an option described in one language only, and the inequality catches
// one text being returned for both languages.
TEST(CommandLine, HelpHasTheSameLinesInBothLanguages) {
    const std::string english = help_text(Language::english, "/g", "/c");
    const std::string polish = help_text(Language::polish, "/g", "/c");
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'),
              std::count(polish.begin(), polish.end(), '\n'));
    EXPECT_NE(english, polish);
    // The two folders passed in must each end a line, hence the newline in their search strings.
    // Option names and key names have to read the same in both languages, so a single list serves
    // both texts.
    for (const char* option :
         {"--volume PERCENT", "--scale N", "--scale-mode MODE", "--data-dir DIR", "--replay",
          ".pzr", "/g\n", "/c\n", "F8 ", "F9, F10 ", "F12 ", "F11"}) {
        EXPECT_NE(english.find(option), std::string::npos) << option;
        EXPECT_NE(polish.find(option), std::string::npos) << option;
    }
}

// A hall is set, forgotten with '' or --no-hall, or left as remembered; an address that is not
// http:// or https:// is refused before anything starts.
TEST(CommandLine, HallIsSetForgottenOrRefused) {
    // Takes the list by value so that each check can pass its arguments in braces. English is
    // fixed because the errors below are matched by their English words.
    auto parsed = [](std::vector<std::string> args) {
        return parse_command_line(args, Language::english);
    };
    // Three states are kept apart: no value leaves the remembered hall alone, an empty string
    // forgets it, and any other text sets it.
    EXPECT_EQ(parsed({}).options.hall, std::nullopt);
    EXPECT_EQ(parsed({"--hall", ""}).options.hall, "");
    EXPECT_EQ(parsed({"--no-hall"}).options.hall, "");
    EXPECT_EQ(parsed({"--submit", "a.pzr", "--name", "Ala"}).options.submit, "a.pzr");
    EXPECT_EQ(parsed({"--submit", "a.pzr", "--name", "Ala"}).options.name, "Ala");
    // 31 is the length of the expected words, so the hint after them is left out of the
    // comparison.
    EXPECT_EQ(parsed({"--submit", ""}).error.substr(0, 31), "the replay file's name is empty");
    // A build without the hall's client refuses even a well-formed address, so the address checks
    // further down cannot apply to it. The checks above hold in either build.
    if (!hall_client_built()) {
        EXPECT_NE(parsed({"--hall", "http://h"}).error.find("built without"), std::string::npos);
        return;
    }
    EXPECT_EQ(parsed({"--hall=https://hall.example.org/pelzak/"}).options.hall,
              "https://hall.example.org/pelzak/");
    // In turn: another scheme, no scheme at all, a scheme with no host, and an address carrying a
    // query.
    for (const char* bad : {"ftp://h", "hall.example.org", "http://", "http://h?x=1"})
        EXPECT_NE(parsed({"--hall", bad}).error, "") << bad;
}

}  // namespace
}  // namespace pelzak::sdl
