// The hall's client where the program is built without it: every call says so.
#include "programs/window/hall_client.h"

namespace pelzak::sdl {

bool hall_client_built() {
    return false;
}

std::string hall_url_problem(const std::string&) {
    return "this pelzak is built without the hall of fame's client";
}

std::optional<RunToken> fetch_run_token(const std::string&, std::chrono::milliseconds) {
    return std::nullopt;
}

HallAnswer read_hall_answer(int status, const std::string&) {
    HallAnswer answer;
    answer.status = status;
    answer.reason = "not_built";
    answer.message = hall_url_problem({});
    return answer;
}

HallAnswer send_run(const std::string&, const std::string&, const std::string&,
                    const std::optional<std::string>&, std::chrono::milliseconds) {
    return read_hall_answer(0, {});
}

}  // namespace pelzak::sdl
