#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "host_kit/idle_policy.h"

namespace pelzak {
namespace {

// Polls as letters: q a quiet one, b one that found input or followed other work. The answer
// for each poll: 1 where the host may block.
std::string answers(const std::string& polls) {
    QuietPolls counter;
    std::string out;
    for (char poll : polls)
        out += counter.note(poll == 'q') ? '1' : '0';
    return out;
}

struct Case {
    const char* name;
    std::string polls;
    std::string answers;
};

// CTest lists each case by its name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class QuietPollsTest : public ::testing::TestWithParam<Case> {};

TEST_P(QuietPollsTest, BlocksFromTheLastOfEnoughQuietPollsInARow) {
    EXPECT_EQ(answers(GetParam().polls), GetParam().answers);
}

const std::string quiet(idle_polls_before_block, 'q');
const std::string waiting = std::string(idle_polls_before_block - 1, '0') + "1";

INSTANTIATE_TEST_SUITE_P(
    Polls, QuietPollsTest,
    ::testing::Values(Case{"EnoughQuietOnes", quiet, waiting},
                      Case{"OneShort", quiet.substr(1), waiting.substr(0, quiet.size() - 1)},
                      Case{"EveryQuietOneAfter", quiet + "qq", waiting + "11"},
                      Case{"ABusyOneStartsAgain", quiet + "b" + quiet, waiting + "0" + waiting},
                      Case{"BusyBeforeTheLast", quiet.substr(1) + "bq",
                           std::string(idle_polls_before_block + 1, '0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuietPolls, ARestartCountsAgainFromNothing) {
    QuietPolls counter;
    for (int i = 0; i < idle_polls_before_block; ++i)
        counter.note(true);
    counter.restart();
    EXPECT_FALSE(counter.note(true));
}

}  // namespace
}  // namespace pelzak
