#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/platform.h"
#include "support/null_platform.h"

namespace pelzak {
namespace {

using Random = test::NullPlatform;

// Worked by hand from seed := seed × 134775813 + 1 (mod 2^32), result := seed × n / 2^32:
// from seed 0 the seeds are 1, 134775814, 3698175007, 870078620, 1172187917, 2884733762.
TEST_F(Random, FollowsTheFormulaFromSeedZero) {
    std::vector<int> draws;
    for (int i = 0; i < 6; ++i)
        draws.push_back(random_below(22));
    draws.push_back(random_below(1000));  // seed 7: 1368768587 → 318
    draws.push_back(random_below(0));
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 18, 4, 6, 14, 318, 0}));
}

// At 12:34:56.78 the seed is (56 × 256 + 78) × 65536 + 12 × 256 + 34 = 0x384E0C22.
TEST_F(Random, ReseedTakesTheTimeOfDay) {
    host.set_local_time({12, 34, 56, 78});
    std::vector<int> draws;
    random_below(22);
    reseed_random();
    for (int i = 0; i < 4; ++i)
        draws.push_back(random_below(22));
    EXPECT_EQ(draws, (std::vector<int>{17, 14, 12, 11}));
}

struct SpreadCase {
    std::uint16_t limit;
    int least_share;  // in percent of an even share, for every value
};

void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << "below " << c.limit << ", each value at least " << c.least_share << "% of its share";
}

class RandomSpread : public test::NullPlatform, public ::testing::WithParamInterface<SpreadCase> {};

// 20000 draws from a time-of-day seed stay below the limit and reach both ends of the range;
// for small limits every value comes, none much rarer than an even share, so that food can
// land on every cell.
TEST_P(RandomSpread, ResultsStayBelowTheLimitAndCoverTheRange) {
    const SpreadCase c = GetParam();
    host.set_local_time({9, 41, 17, 3});
    reseed_random();
    constexpr int draws = 20000;
    std::vector<int> counts(c.limit, 0);
    int lowest = c.limit;
    int highest = -1;
    for (int i = 0; i < draws; ++i) {
        const int r = random_below(c.limit);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, c.limit);
        ++counts[r];
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_LE(lowest, c.limit / 100);
    EXPECT_GE(highest, c.limit - 1 - c.limit / 100);
    if (c.least_share > 0) {
        const int even = draws / c.limit;
        for (int value = 0; value < c.limit; ++value)
            EXPECT_GE(counts[value] * 100, even * c.least_share) << "value " << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, RandomSpread,
                         ::testing::Values(SpreadCase{1, 100}, SpreadCase{2, 90},
                                           SpreadCase{21, 80}, SpreadCase{22, 80},
                                           SpreadCase{1000, 0}, SpreadCase{65535, 0}),
                         [](const auto& info) { return std::to_string(info.param.limit); });

}  // namespace
}  // namespace pelzak
