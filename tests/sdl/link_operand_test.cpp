// A lone operand that is a link carrying a replay is played as the link's replay; anything else
// stays a file's name, and a link counts as the one replay the command line may name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "programs/window/command_line.h"

namespace pelzak::sdl {
namespace {

struct LinkOperandCase {
    const char* name;
    std::vector<std::string> args;
    const char* link;    // the link taken
    const char* replay;  // the file taken
    const char* error;   // all of the error; empty: taken
};

void PrintTo(const LinkOperandCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkOperands : public ::testing::TestWithParam<LinkOperandCase> {};

TEST_P(LinkOperands, AreTheLinksReplay) {
    const LinkOperandCase& c = GetParam();
    const ParsedCommandLine parsed = parse_command_line(c.args, Language::english);
    EXPECT_EQ(parsed.error, c.error);
    if (std::string(c.error).empty()) {
        EXPECT_EQ(parsed.options.replay_link, c.link);
        EXPECT_EQ(parsed.options.replay, c.replay);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, LinkOperands,
    ::testing::Values(
        LinkOperandCase{"address",
                        {"https://example.org/pelzak/#r=AbC"},
                        "https://example.org/pelzak/#r=AbC",
                        "",
                        ""},
        LinkOperandCase{"address_among_options",
                        {"-f", "http://localhost/#r=x", "--scale", "2"},
                        "http://localhost/#r=x",
                        "",
                        ""},
        LinkOperandCase{"fragment", {"#r=AbC"}, "#r=AbC", "", ""},
        LinkOperandCase{"after_double_dash", {"--", "r=AbC"}, "r=AbC", "", ""},
        // Damaged or foreign links are taken here and refused in words when they are read.
        LinkOperandCase{
            "address_without_replay", {"https://example.org/"}, "https://example.org/", "", ""},
        LinkOperandCase{"file_named_like_a_fragment", {"./r=1.pzr"}, "", "./r=1.pzr", ""},
        LinkOperandCase{"file_in_a_folder_named_like_an_address",
                        {"replays/http:/x.pzr"},
                        "",
                        "replays/http:/x.pzr",
                        ""},
        LinkOperandCase{"link_and_file",
                        {"#r=AbC", "b.pzr"},
                        "",
                        "",
                        "unexpected argument 'b.pzr' (one replay at a time); try 'pelzak --help'"},
        LinkOperandCase{"link_beside_replay_option",
                        {"--replay", "b.pzr", "#r=AbC"},
                        "",
                        "",
                        "unexpected argument '#r=AbC' beside --replay; try 'pelzak --help'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpTellsOfLinksInBothLanguages) {
    for (const Language language : {Language::english, Language::polish}) {
        EXPECT_NE(help_text(language, "/g", "/c").find("https://…#r=…"), std::string::npos);
    }
}

}  // namespace
}  // namespace pelzak::sdl
