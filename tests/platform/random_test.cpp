#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "support/game_dir.h"
#include "support/run_with.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::run_with;

// Worked by hand from seed := seed × 134775813 + 1 (mod 2^32), result := seed × n / 2^32:
// from seed 0 the seeds are 1, 134775814, 3698175007, 870078620, 1172187917, 2884733762.
TEST(Random, FollowsTheFormulaFromSeedZero) {
    GameDir dir;
    std::vector<int> draws;
    run_with("", [&draws] {
        for (int i = 0; i < 6; ++i)
            draws.push_back(random_below(22));
        draws.push_back(random_below(1000));  // seed 7: 1368768587 → 318
        draws.push_back(random_below(0));
    });
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 18, 4, 6, 14, 318, 0}));
}

// At 12:34:56.78 the seed is (56 × 256 + 78) × 65536 + 12 × 256 + 34 = 0x384E0C22.
TEST(Random, ReseedTakesTheTimeOfDay) {
    GameDir dir;
    std::vector<int> draws;
    sim::SimOptions options;
    options.clock = "12:34:56.78";
    run_with(
        "",
        [&draws] {
            random_below(22);
            reseed_random();
            for (int i = 0; i < 4; ++i)
                draws.push_back(random_below(22));
        },
        options);
    EXPECT_EQ(draws, (std::vector<int>{17, 14, 12, 11}));
}

TEST(Random, ResultsStayBelowTheLimit) {
    GameDir dir;
    bool all_below = true;
    bool saw_top = false;
    run_with(
        "",
        [&] {
            for (int i = 0; i < 5000; ++i) {
                const int r = random_below(22);
                all_below = all_below && r < 22;
                saw_top = saw_top || r == 21;
            }
        },
        sim::SimOptions{.clock = "12:00:00.00", .mouse = true, .trace = false});
    EXPECT_TRUE(all_below);
    EXPECT_TRUE(saw_top);
}

}  // namespace
}  // namespace pelzak
