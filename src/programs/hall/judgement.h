// Whether a played replay earns a place: it played to its recorded end with at least one game,
// and a run started with a token started at the token's time of day and lasted no longer than
// the time between the token's issue and the submission, nor much less.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "hall_store.h"
#include "verifier.h"

namespace pelzak::hall {

struct TokenTimes {
    // How much longer a run may be than the time from the token's issue to its submission (the
    // hall's and the player's clocks never tick quite alike).
    std::chrono::milliseconds slack{5000};
    // How much longer that time may be than the run: the wait before the run started and after it
    // ended, before the player sent it.
    std::chrono::milliseconds grace{std::chrono::hours(1)};
};

struct Refusal {
    int status = 422;
    std::string reason;   // a word for programs
    std::string message;  // a sentence for players
};

std::variant<AcceptedRun, Refusal> judge(const Job& job, const Verification& verification,
                                         const TokenTimes& times);

}  // namespace pelzak::hall
