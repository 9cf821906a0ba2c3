// The command line's numbers: each range's edges are taken, one past either edge is refused
// with the option's own words.
#include "platform/sdl/command_line.h"

#include <gtest/gtest.h>

namespace pelzak::sdl {
namespace {

struct NumberCase {
    const char* name;
    std::vector<std::string> args;
    int scale;                  // what the line gives when taken
    std::optional<int> volume;  //
    const char* error;          // the start of the error; empty: taken
};

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreTakenWithinTheirRangeOnly) {
    const NumberCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.args, Language::english);
    EXPECT_EQ(parsed.error.substr(0, std::string(c.error).size()), c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.scale, c.scale);
        EXPECT_EQ(parsed.options.volume, c.volume);
    } else {
        EXPECT_NE(parsed.error, "");
    }
}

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

// Every option's help line has both languages: the Polish help is as long as the English one,
// line for line.
TEST(CommandLine, HelpHasTheSameLinesInBothLanguages) {
    const std::string english = help_text(Language::english, "/g", "/c");
    const std::string polish = help_text(Language::polish, "/g", "/c");
    EXPECT_EQ(std::count(english.begin(), english.end(), '\n'),
              std::count(polish.begin(), polish.end(), '\n'));
    EXPECT_NE(english, polish);
    for (const char* option : {"--volume PERCENT", "--scale N", "--data-dir DIR", "/g\n", "/c\n"}) {
        EXPECT_NE(english.find(option), std::string::npos) << option;
        EXPECT_NE(polish.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace pelzak::sdl
