/*
 * Turns the outcome of a playback into an AcceptedRun or the first Refusal that applies, without
 * touching the database. Outcomes other than played are answered at once; a played run then needs
 * a game, and one with a token must also fit the token's clock and age. The score, level and
 * duration come from the playback, while the name and submission time come from the job.
 */
#include "judgement.h"

#include "run_tokens.h"

namespace pelzak::hall {

std::variant<AcceptedRun, Refusal> judge(const Job& job, const Verification& verification,
                                         const TokenTimes& times) {
    using Outcome = Verification::Outcome;
    switch (verification.outcome) {
        case Outcome::unreadable:
            return Refusal{400, "damaged", "The replay cannot be read."};
        case Outcome::departed:
            return Refusal{422, "departs",
                           "The replay does not play to its recorded end: the run departs from "
                           "it or ends otherwise."};
        case Outcome::stopped:
            return Refusal{422, "too_long", "The replay's playback ran past its limits."};
        case Outcome::failed:
            return Refusal{503, "verifier_failed", "The replay could not be checked now."};
        case Outcome::played:
            break;
    }
    // A played verification must carry its summary, as it is read here without a check.
    const Summary& summary = *verification.summary;
    if (summary.games.empty()) {
        return Refusal{422, "no_game", "The run has no game in it."};
    }
    if (job.token) {
        const TokenUse& token = *job.token;
        // The run's clock starts at the token's time of day and the run first reads it when a
        // game begins, so that first reading lies between the token's time and the run's end.
        constexpr std::int64_t day_cs = 24LL * 60 * 60 * 100;
        const std::optional<std::int64_t> first_cs = clock_cs_of(summary.start_clock);
        // Centiseconds from the token's time of day to the first reading, wrapped at midnight,
        // then turned into milliseconds. A token at 23:59:50 (8639000) and a reading at 00:00:10
        // (1000) give 2000 cs, or 20000 ms, so the run must have lasted at least 20 s. A reading
        // before the token's time wraps to nearly a day.
        if (!first_cs ||
            (*first_cs - token.clock_cs + day_cs) % day_cs * 10 > summary.duration_ms) {
            return Refusal{422, "token_clock", "The run did not start at its token's time of day."};
        }
        const std::int64_t elapsed_ms = job.submitted_ms - token.issued_ms;
        // With the default slack, 60000 ms since the issue allow a run of up to 65000 ms.
        if (summary.duration_ms > elapsed_ms + times.slack.count()) {
            return Refusal{422, "token_too_new",
                           "The run lasted longer than the time since its token was issued."};
        }
        // With the default grace, a run of 60000 ms may arrive up to 3660000 ms after the issue.
        if (elapsed_ms > summary.duration_ms + times.grace.count()) {
            return Refusal{422, "token_too_old", "The run's token was issued too long before it."};
        }
    }
    return AcceptedRun{job.name, summary.best_score, summary.best_level, summary.duration_ms};
}

}  // namespace pelzak::hall
