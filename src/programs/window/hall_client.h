// The players' side of a hall of fame (pelzak-hall): asking it for a run token, and sending it a
// replay. Every call has a time limit and gives an answer; none throws. Built with cpp-httplib
// where the hall's libraries are there; otherwise every call answers that it is not built in.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "runs/run_token.h"

namespace pelzak::sdl {

// Whether this program can talk to a hall at all.
bool hall_client_built();

// What is wrong with a hall's address (it must be http://HOST[:PORT][/PATH], or https://); empty
// when it may be used.
std::string hall_url_problem(const std::string& url);

// A run token from the hall, or nothing where it does not give one within the limit.
std::optional<RunToken> fetch_run_token(const std::string& url, std::chrono::milliseconds limit);

struct HallAnswer {
    enum class Kind {
        accepted,     // stored: place, score, level
        refused,      // the hall will not take this run: reason, message
        unreachable,  // no answer, an answer that is not the hall's, or the hall cannot now (5xx)
    };
    Kind kind = Kind::unreachable;
    int status = 0;       // the HTTP status; 0 where none came
    std::string reason;   // the hall's word for a refusal, or what went wrong on the way
    std::string message;  // the hall's sentence for a refusal (English)
    long long place = 0;
    long long score = 0;
    long long level = 0;
};

// Reads the hall's answer to a submission from its status and body.
HallAnswer read_hall_answer(int status, const std::string& body);

// Sends the replay's bytes under the name (UTF-8), with the token where there is one.
HallAnswer send_run(const std::string& url, const std::string& name, const std::string& replay,
                    const std::optional<std::string>& token, std::chrono::milliseconds limit);

}  // namespace pelzak::sdl
