/*
 * Tries a limiter of 60 calls a minute for each address. The tests hand in the time of every call,
 * so minutes pass without waiting and the results don't depend on the machine's speed.
 */
#include "rate_limiter.h"

#include <gtest/gtest.h>

namespace pelzak::hall {
namespace {

using namespace std::chrono_literals;

class RateLimiterTest : public testing::Test {
  protected:
    RateLimiter limiter{60};
    RateLimiter::Clock::time_point start{};

    // All tries share one moment, so nothing is regained between them.
    int allowed_in_burst(const std::string& address, int tries, RateLimiter::Clock::time_point at) {
        int allowed = 0;
        for (int i = 0; i < tries; ++i)
            allowed += limiter.allow(address, at) ? 1 : 0;
        return allowed;
    }
};

TEST_F(RateLimiterTest, ABurstGetsTheMinutesShareAndNoMore) {
    EXPECT_EQ(allowed_in_burst("10.0.0.1", 100, start), 60);
}

// Sixty a minute is one a second: after 500 ms only half a call is back, after 1 s a whole one.
TEST_F(RateLimiterTest, ASecondLaterOneMoreIsAllowed) {
    allowed_in_burst("10.0.0.1", 60, start);
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + 500ms));
    EXPECT_TRUE(limiter.allow("10.0.0.1", start + 1s));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start + 1s));
}

TEST_F(RateLimiterTest, AfterAQuietMinuteTheWholeShareIsBackButNoMore) {
    allowed_in_burst("10.0.0.1", 60, start);
    // Ten minutes would regain 600 calls, but the share stops at 60.
    EXPECT_EQ(allowed_in_burst("10.0.0.1", 100, start + 10min), 60);
}

TEST_F(RateLimiterTest, EachAddressHasItsOwnShare) {
    allowed_in_burst("10.0.0.1", 60, start);
    EXPECT_TRUE(limiter.allow("10.0.0.2", start));
    EXPECT_FALSE(limiter.allow("10.0.0.1", start));
}

TEST(RateLimiter, ZeroMeansNoLimit) {
    RateLimiter unlimited(0);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(unlimited.allow("a", {}));
}

}  // namespace
}  // namespace pelzak::hall
