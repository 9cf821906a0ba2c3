// The playback's clock, driven as a host drives it: the real time moves only where the host
// rests, and each of the program's waits asks again until it is over or held.
#include "host_kit/playback_clock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pelzak {
namespace {

using Turn = PlaybackClock::Turn;

class Playback : public ::testing::Test {
  protected:
    // The program waits until its clock reads deadline_us; the host rests as told. The turn
    // the wait ended on: go (over), hold or leave.
    Turn wait(std::int64_t deadline_us) {
        for (int turns = 0; turns < 1000; ++turns) {
            const PlaybackClock::Step s = clock_.at_wait(deadline_us, real_us_);
            if (s.turn != Turn::rest) return s.turn;
            EXPECT_GT(s.rest_until_us, real_us_) << "a rest that does not move the real time";
            real_us_ = s.rest_until_us;
        }
        ADD_FAILURE() << "the wait never ends";
        return Turn::hold;
    }
    // The program's run as a row of waits of 10 ms each, one hand-over point each, from point
    // first; stops where a wait does not end. How many waits were over.
    int run_waits(int count, std::uint64_t first = 1) {
        int over = 0;
        for (int i = 0; i < count; ++i) {
            clock_.reached(first + static_cast<std::uint64_t>(i));
            if (wait(clock_.now_us(real_us_) + 10'000) != Turn::go) break;
            ++over;
        }
        return over;
    }

    PlaybackClock clock_;
    std::int64_t real_us_ = 5'000'000;  // the host's clock does not start with the run's
};

struct RateCase {
    std::string name;
    int rate;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaybackRate : public Playback, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PlaybackRate, AWaitTakesItsTimeOverTheRate) {
    const int rate = GetParam().rate;
    clock_.begin_run(real_us_);
    clock_.set_rate(rate, real_us_);
    const std::int64_t start = real_us_;
    ASSERT_EQ(wait(800'000), Turn::go);
    EXPECT_EQ(real_us_ - start, 800'000 / rate);
    EXPECT_EQ(clock_.now_us(real_us_), 800'000);
    // The clock goes on between waits at the same rate.
    EXPECT_EQ(clock_.now_us(real_us_ + 1000), 800'000 + 1000 * rate);
    EXPECT_EQ(clock_.audible(), rate == 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackRate,
                         ::testing::Values(RateCase{"OneTimes", 1}, RateCase{"TwoTimes", 2},
                                           RateCase{"FourTimes", 4}, RateCase{"EightTimes", 8}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Playback, FullSpeedEndsEveryWaitAtOnceAndJumpsToItsEnd) {
    clock_.begin_run(real_us_);
    clock_.set_rate(0, real_us_);
    const std::int64_t start = real_us_;
    EXPECT_EQ(run_waits(500), 500);
    EXPECT_EQ(real_us_, start) << "a wait at full speed rested";
    EXPECT_EQ(clock_.now_us(real_us_ + 1'000'000), 5'000'000) << "the real time moved the clock";
    EXPECT_FALSE(clock_.audible());
}

TEST_F(Playback, APauseHoldsPollsAndWaitsAndGoesOnWhereItStood) {
    clock_.begin_run(real_us_);
    ASSERT_EQ(wait(300'000), Turn::go);
    clock_.set_paused(true, real_us_ + 50'000);  // 50 ms into the next stretch
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
    EXPECT_EQ(wait(400'000), Turn::hold);
    EXPECT_FALSE(clock_.audible());
    // A minute away from the player is no time for the program.
    real_us_ += 60'000'000;
    EXPECT_EQ(clock_.now_us(real_us_), 350'000);
    clock_.set_paused(false, real_us_);
    EXPECT_EQ(clock_.at_poll().turn, Turn::go);
    const std::int64_t start = real_us_;
    ASSERT_EQ(wait(400'000), Turn::go);
    EXPECT_EQ(real_us_ - start, 50'000);
}

TEST_F(Playback, AStepGoesOnToTheNextHandOverPointOnly) {
    clock_.begin_run(real_us_);
    clock_.reached(7);
    clock_.set_paused(true, real_us_);
    ASSERT_EQ(clock_.at_poll().turn, Turn::hold);
    clock_.step();
    // The point held goes through whatever it makes: its polls and its wait.
    EXPECT_EQ(clock_.at_poll().turn, Turn::go);
    EXPECT_EQ(clock_.at_poll().turn, Turn::go);
    const std::int64_t start = real_us_;
    EXPECT_EQ(wait(clock_.now_us(real_us_) + 20'000), Turn::go);
    EXPECT_EQ(real_us_, start) << "a step's wait rested";
    EXPECT_EQ(clock_.now_us(real_us_), 20'000) << "a step's wait did not take its time";
    // The next point is held.
    clock_.reached(8);
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
    EXPECT_EQ(wait(clock_.now_us(real_us_) + 20'000), Turn::hold);
    // Two steps, two points.
    clock_.step();
    EXPECT_EQ(run_waits(5, 8), 1);
    clock_.step();
    EXPECT_EQ(run_waits(5, 9), 1);
    EXPECT_EQ(clock_.now_us(real_us_), 40'000);
}

TEST_F(Playback, AStepWhilePlayingDoesNothing) {
    clock_.begin_run(real_us_);
    clock_.reached(3);
    clock_.step();
    clock_.set_paused(true, real_us_);
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
}

TEST_F(Playback, ASeekEndsTheRunThenPlaysAtFullSpeedToItsTimeAndStandsThere) {
    clock_.begin_run(real_us_);
    ASSERT_EQ(run_waits(10), 10);
    clock_.seek(1'234'567);
    EXPECT_TRUE(clock_.restarting());
    EXPECT_EQ(clock_.at_poll().turn, Turn::leave);
    EXPECT_EQ(wait(clock_.now_us(real_us_) + 10'000), Turn::leave);

    clock_.begin_run(real_us_);
    EXPECT_FALSE(clock_.restarting());
    EXPECT_TRUE(clock_.seeking());
    EXPECT_FALSE(clock_.audible());
    EXPECT_EQ(clock_.now_us(real_us_), 0);
    const std::int64_t start = real_us_;
    // Waits of 10 ms: the 124th ends past the time sought and is held at it.
    EXPECT_EQ(run_waits(1000), 123);
    EXPECT_EQ(real_us_, start) << "the seek rested on the way";
    EXPECT_EQ(clock_.now_us(real_us_ + 1'000'000), 1'234'567);
    EXPECT_FALSE(clock_.seeking());
    EXPECT_TRUE(clock_.paused());
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
    // It plays on from there at the rate chosen before.
    clock_.set_paused(false, real_us_);
    ASSERT_EQ(wait(1'300'000), Turn::go);
    EXPECT_EQ(real_us_ - start, 1'300'000 - 1'234'567);
}

struct SeekCase {
    std::string name;
    std::int64_t asked_us;
    std::int64_t lands_us;
};

void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaybackSeekStart : public Playback, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(PlaybackSeekStart, ASeekToTheStartOrBeforeItStandsAtTheStart) {
    clock_.begin_run(real_us_);
    ASSERT_EQ(run_waits(10), 10);
    clock_.seek(GetParam().asked_us);
    clock_.begin_run(real_us_);
    EXPECT_FALSE(clock_.seeking());
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
    EXPECT_EQ(clock_.now_us(real_us_ + 1'000'000), GetParam().lands_us);
}

INSTANTIATE_TEST_SUITE_P(Starts, PlaybackSeekStart,
                         ::testing::Values(SeekCase{"Start", 0, 0},
                                           SeekCase{"BeforeTheStart", -10'000'000, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Playback, AWaitEndingExactlyAtTheTimeSoughtEndsAndTheNextPointIsHeld) {
    clock_.seek(30'000);
    clock_.begin_run(real_us_);
    EXPECT_EQ(run_waits(10), 3);
    EXPECT_EQ(clock_.now_us(real_us_), 30'000);
    EXPECT_TRUE(clock_.paused());
}

TEST_F(Playback, ARateChosenWhilePausedTakesEffectOnceItGoesOn) {
    clock_.begin_run(real_us_);
    clock_.set_paused(true, real_us_);
    clock_.set_rate(4, real_us_);
    EXPECT_EQ(clock_.at_poll().turn, Turn::hold);
    clock_.set_paused(false, real_us_);
    const std::int64_t start = real_us_;
    ASSERT_EQ(wait(400'000), Turn::go);
    EXPECT_EQ(real_us_ - start, 100'000);
}

}  // namespace
}  // namespace pelzak
