/*
 * Turns the outcome of a submitted run into an HTTP status and a JSON body. Refusals have one
 * shape: accepted is false, with a reason and a message. accepted_answer sends its two conflicts
 * through refusal_answer, so they look like other refusals, and only a newly stored run gets 201.
 */
#include "answers.h"

#include <nlohmann/json.hpp>

namespace pelzak::hall {

JobAnswer refusal_answer(const Refusal& refusal) {
    const nlohmann::json body = {
        {"accepted", false}, {"reason", refusal.reason}, {"message", refusal.message}};
    return {refusal.status, body.dump()};
}

JobAnswer accepted_answer(const AcceptedRun& run, const Stored& stored) {
    switch (stored.outcome) {
        case Stored::Outcome::replay_known:
            return refusal_answer({409, "known", "This replay is already in the hall."});
        case Stored::Outcome::token_used:
            return refusal_answer({409, "token_used", "The run's token has been used already."});
        case Stored::Outcome::stored:
            break;
    }
    const nlohmann::json body = {{"accepted", true},
                                 {"id", stored.id},
                                 {"place", stored.place},
                                 {"name", run.name},
                                 {"score", run.score},
                                 {"level", run.level},
                                 {"duration_ms", run.duration_ms},
                                 {"replay", replay_link(stored.id)}};
    return {201, body.dump()};
}

std::string replay_link(std::int64_t run_id) {
    // A path without scheme or host: run 12 gives "/api/runs/12/replay".
    return "/api/runs/" + std::to_string(run_id) + "/replay";
}

}  // namespace pelzak::hall
