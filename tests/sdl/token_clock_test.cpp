// A run on a hall's token: its time of day is the token's from the run's start, advancing with
// the host's clock; a token that comes after the first reading changes nothing in the run.
#include "runs/token_clock.h"

#include <gtest/gtest.h>

#include "support/null_platform.h"

namespace pelzak {
namespace {

RunToken token_at(std::int64_t clock_cs) {
    RunToken t;
    t.clock_cs = clock_cs;
    return t;
}

std::string text(LocalTime t) {
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
    return out;
}

TEST(TokenClock, AdvancesWithTheHostsClockAndWrapsAtMidnight) {
    EXPECT_EQ(text(time_of_day_after(0, 0)), "00:00:00.00");
    EXPECT_EQ(text(time_of_day_after(3338045, 1'234'567)), "09:16:21.68");
    EXPECT_EQ(text(time_of_day_after(8639990, 250'000)), "00:00:00.15");
}

TEST(TokenClock, TakesTheTokensTimeWhereItHasComeAtTheFirstReading) {
    test::NullHost inner;
    inner.set_local_time({3, 0, 0, 0});
    TokenClockHost host(inner, [] { return std::optional<RunToken>(token_at(3338045)); });
    EXPECT_EQ(host.token_taken(), std::nullopt);
    EXPECT_EQ(text(host.local_time()), "09:16:20.45");
    inner.wait_until(2'000'000);
    EXPECT_EQ(text(host.local_time()), "09:16:22.45");
    ASSERT_TRUE(host.token_taken());
    EXPECT_EQ(host.token_taken()->clock_cs, 3338045);
}

TEST(TokenClock, ATokenThatComesLateLeavesTheHostsOwnTimeForTheWholeRun) {
    test::NullHost inner;
    inner.set_local_time({3, 0, 0, 0});
    std::optional<RunToken> arrived;
    TokenClockHost host(inner, [&arrived] { return arrived; });
    EXPECT_EQ(text(host.local_time()), "03:00:00.00");
    arrived = token_at(3338045);
    EXPECT_EQ(text(host.local_time()), "03:00:00.00");
    EXPECT_EQ(host.token_taken(), std::nullopt);
}

}  // namespace
}  // namespace pelzak
