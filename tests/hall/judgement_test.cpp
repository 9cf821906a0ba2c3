/*
 * Tries judge(), which weighs a job, the result of its playback and the token's time limits and
 * gives either an AcceptedRun or a Refusal. Two builders make a job and a playback that are
 * accepted together; a test alters a fresh pair, so that a different verdict can come only from
 * what it altered. The limits on a token's age and on the run's first clock reading are tried on
 * both sides of their edges, to the millisecond and to the hundredth of a second.
 */
#include "judgement.h"

#include <gtest/gtest.h>

#include <functional>

namespace pelzak::hall {
namespace {

// A run started with a token at 09:16:20.45, issued at t0, that lasted 61 s and was sent 70 s
// after the token was issued.
constexpr std::int64_t t0 = 1798833600000;

Job job_with_token() {
    Job job;
    job.name = "Ala";
    // The last value is the time of day in hundredths of a second since midnight: 9 * 360000 + 16
    // * 6000 + 2045 = 3338045, which is 09:16:20.45.
    job.token = TokenUse{"00112233445566778899aabbccddeeff", t0, 3338045};
    // A run of 61 s begun at t0 can end at t0 + 61000 at the earliest, so this leaves 9 s to
    // spare.
    job.submitted_ms = t0 + 70000;
    return job;
}

Verification played() {
    Verification v;
    v.outcome = Verification::Outcome::played;
    Summary s;
    s.start_clock = "09:16:20.45";
    s.duration_ms = 61000;
    // The best game stands between two others, so neither the first nor the last score can pass
    // for it.
    s.games = {{0, 5}, {12, 6}, {7, 6}};
    s.best_score = 12;
    s.best_level = 6;
    s.ended = true;
    v.summary = s;
    return v;
}

TEST(Judgement, APlayedRunKeepsThePlaybacksBestGame) {
    const auto verdict = judge(job_with_token(), played(), TokenTimes{});
    ASSERT_TRUE(std::holds_alternative<AcceptedRun>(verdict));
    const auto& run = std::get<AcceptedRun>(verdict);
    EXPECT_EQ(run.name, "Ala");
    EXPECT_EQ(run.score, 12);
    EXPECT_EQ(run.level, 6);
    EXPECT_EQ(run.duration_ms, 61000);
}

TEST(Judgement, AScoreOfZeroIsListedLikeAnyOther) {
    Verification v = played();
    // The games and the two best fields are changed together, to keep the summary in agreement
    // with itself.
    v.summary->games = {{0, 5}};
    v.summary->best_score = 0;
    v.summary->best_level = 5;
    const auto verdict = judge(job_with_token(), v, TokenTimes{});
    ASSERT_TRUE(std::holds_alternative<AcceptedRun>(verdict));
    EXPECT_EQ(std::get<AcceptedRun>(verdict).score, 0);
}

struct RefusalCase {
    // Becomes part of the test's name, for which GoogleTest takes only letters, digits and
    // underscores; it must also be unique within the suite.
    const char* label;
    std::function<void(Job&, Verification&)> change;
    int status;
    const char* reason;
};

// GoogleTest finds this overload through the namespace of its argument and prints the label when a
// case fails; without it the message would show the struct's raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.label;
}

class Refused : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refused, WithItsStatusAndReason) {
    Job job = job_with_token();
    Verification v = played();
    GetParam().change(job, v);
    // The slack of 5 s and the grace of an hour are written out because the token_too_new and
    // token_too_old cases are reckoned from them.
    const auto verdict = judge(job, v, TokenTimes{std::chrono::seconds(5), std::chrono::hours(1)});
    ASSERT_TRUE(std::holds_alternative<Refusal>(verdict));
    EXPECT_EQ(std::get<Refusal>(verdict).status, GetParam().status);
    EXPECT_EQ(std::get<Refusal>(verdict).reason, GetParam().reason);
}

// The two token ages miss their limits by 1 ms. With a run of 61000 ms and a slack of 5000, a
// submission 56000 ms after issue still fits and 55999 is too new; with a grace of 3600000,
// 3661000 still fits and 3661001 is too old.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    testing::Values(
        RefusalCase{"departs",
                    [](Job&, Verification& v) { v.outcome = Verification::Outcome::departed; }, 422,
                    "departs"},
        RefusalCase{"unreadable",
                    [](Job&, Verification& v) { v.outcome = Verification::Outcome::unreadable; },
                    400, "damaged"},
        RefusalCase{"stopped",
                    [](Job&, Verification& v) { v.outcome = Verification::Outcome::stopped; }, 422,
                    "too_long"},
        RefusalCase{"simulator_failed",
                    [](Job&, Verification& v) { v.outcome = Verification::Outcome::failed; }, 503,
                    "verifier_failed"},
        RefusalCase{"no_game", [](Job&, Verification& v) { v.summary->games.clear(); }, 422,
                    "no_game"},
        RefusalCase{"first_read_the_clock_before_its_token",
                    [](Job&, Verification& v) { v.summary->start_clock = "09:16:20.44"; }, 422,
                    "token_clock"},
        RefusalCase{"longer_than_the_token_is_old_beyond_the_slack",
                    [](Job& j, Verification&) { j.submitted_ms = t0 + 61000 - 5001; }, 422,
                    "token_too_new"},
        RefusalCase{"token_issued_too_long_before",
                    [](Job& j, Verification&) { j.submitted_ms = t0 + 61000 + 3600001; }, 422,
                    "token_too_old"}),
    [](const auto& info) { return std::string(info.param.label); });

struct FitCase {
    const char* label;
    // Counted from the token's issue at t0, not from the end of the run.
    std::int64_t submitted_after_ms;
};

void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.label;
}

class TokenFits : public testing::TestWithParam<FitCase> {};

// Both limits belong to the window: these are the last accepted values beside the refused ones in
// the Refused cases, so the two lists must change together.
TEST_P(TokenFits, AtTheEdgesOfTheWindow) {
    Job job = job_with_token();
    job.submitted_ms = t0 + GetParam().submitted_after_ms;
    EXPECT_TRUE(std::holds_alternative<AcceptedRun>(
        judge(job, played(), TokenTimes{std::chrono::seconds(5), std::chrono::hours(1)})));
}

INSTANTIATE_TEST_SUITE_P(Edges, TokenFits,
                         testing::Values(FitCase{"within_the_slack", 61000 - 5000},
                                         FitCase{"at_once", 61000},
                                         FitCase{"at_the_end_of_the_grace", 61000 + 3600000}),
                         [](const auto& info) { return std::string(info.param.label); });

// The run's clock starts at the token's 09:16:20.45; the summary names the first time of day the
// run read, when its first game began, which must lie within the run's 61 seconds.
struct ClockCase {
    const char* label;
    std::int64_t token_clock_cs;
    const char* first_read;
    bool accepted;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.label;
}

class FirstClockReading : public testing::TestWithParam<ClockCase> {};

// The allowed distance comes from the duration in played(), 61000 ms or 6100 hundredths; changing
// it there moves the edges of these cases.
TEST_P(FirstClockReading, LiesWithinTheRunFromItsTokensTime) {
    Job job = job_with_token();
    job.token->clock_cs = GetParam().token_clock_cs;
    Verification v = played();
    v.summary->start_clock = GetParam().first_read;
    const auto verdict = judge(job, v, TokenTimes{});
    EXPECT_EQ(std::holds_alternative<AcceptedRun>(verdict), GetParam().accepted);
}

// The reading is measured forward from the token's clock, round midnight if need be. For
// over_midnight, 8639950 is 23:59:59.50 and the reading comes 150 hundredths later, inside the
// 6100. For an_hour_before the way forward is 23 hours, far outside. An empty or malformed reading
// is refused too.
INSTANTIATE_TEST_SUITE_P(
    Readings, FirstClockReading,
    testing::Values(ClockCase{"at_once", 3338045, "09:16:20.45", true},
                    ClockCase{"after_the_menu", 3338045, "09:16:22.80", true},
                    ClockCase{"at_the_runs_end", 3338045, "09:17:21.45", true},
                    ClockCase{"after_the_runs_end", 3338045, "09:17:21.46", false},
                    ClockCase{"before_the_token", 3338045, "09:16:20.44", false},
                    ClockCase{"an_hour_before", 3338045, "08:16:20.45", false},
                    ClockCase{"over_midnight", 8639950, "00:00:01.00", true},
                    ClockCase{"never_read", 3338045, "", false},
                    ClockCase{"not_a_time", 3338045, "9:16:20.450", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Judgement, ARunWithoutATokenHasNoTimesToFit) {
    Job job = job_with_token();
    job.token.reset();
    Verification v = played();
    // Nearly 14 hours from the time in the token that was just removed: with that token still in
    // place, this reading would be refused.
    v.summary->start_clock = "23:00:00.00";
    EXPECT_TRUE(std::holds_alternative<AcceptedRun>(judge(job, v, TokenTimes{})));
}

}  // namespace
}  // namespace pelzak::hall
