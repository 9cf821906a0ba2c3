// The hall's client in the program: the address, the token's and the answer's JSON. The HTTP
// itself is in the module that hall_module() opens at the first call, so that its libraries load
// only where a hall is named.
#include "programs/window/hall_client.h"

#include <nlohmann/json.hpp>

#include "programs/window/hall_module_loader.h"

namespace pelzak::sdl {

namespace {

// A hall's address split into what the HTTP client takes and the path that the interface's
// paths follow ("https://example.org/pelzak" → "https://example.org", "/pelzak").
struct HallAddress {
    std::string origin;
    std::string path;
};

std::optional<HallAddress> split_url(const std::string& url) {
    std::size_t scheme_end = std::string::npos;
    if (url.starts_with("http://")) scheme_end = 7;
    if (url.starts_with("https://")) scheme_end = 8;
    if (scheme_end == std::string::npos) return std::nullopt;
    const std::size_t slash = url.find('/', scheme_end);
    HallAddress address{url.substr(0, slash), slash == std::string::npos ? "" : url.substr(slash)};
    // The callers append "/api/tokens" or "/api/runs", so a slash left at the end would be
    // doubled. "/pelzak/" becomes "/pelzak", and a lone "/" becomes empty.
    while (address.path.ends_with('/'))
        address.path.pop_back();
    const std::string host = address.origin.substr(scheme_end);
    if (host.empty() || host.find_first_of("?#@ \t\r\n") != std::string::npos ||
        address.path.find_first_of("?# \t\r\n") != std::string::npos)
        return std::nullopt;
    return address;
}

// A missing key and a value that is not a JSON integer (12.5 or "12") both give 0. The type is
// checked before get, which would throw on a string.
long long number_in(const nlohmann::json& j, const char* key) {
    const auto found = j.find(key);
    return found != j.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

std::string text_in(const nlohmann::json& j, const char* key) {
    const auto found = j.find(key);
    return found != j.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

bool hall_client_built() {
    return true;
}

std::string hall_url_problem(const std::string& url) {
    if (!split_url(url)) return "not a hall's address (http://HOST[:PORT] or https://...)";
    return {};
}

// Each failure ends in nothing, without a reason: a bad address, no module, no HTTP answer, a
// status other than 201 (200 too), or a body that is not a JSON object.
std::optional<RunToken> fetch_run_token(const std::string& url, std::chrono::milliseconds limit) {
    const std::optional<HallAddress> address = split_url(url);
    if (!address) return std::nullopt;
    const HallModule module = hall_module();
    if (module.table == nullptr) return std::nullopt;
    HallPost request;
    request.origin = address->origin;
    request.path = address->path + "/api/tokens";
    request.content_type = "text/plain";
    request.connect_limit = limit;
    request.answer_limit = limit;
    const HallReply reply = module.table->post(request);
    if (!reply.answered || reply.status != 201) return std::nullopt;
    // With false as the last argument the parser does not throw on bad JSON; it gives a discarded
    // value, which is not an object.
    const nlohmann::json j = nlohmann::json::parse(reply.body, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    return parse_run_token(text_in(j, "token"));
}

// The boolean "accepted" is what marks a body as a hall's. Without it the early return leaves the
// kind at its initial unreachable, whatever the status, so a web server's own 404 page is not
// taken for a refusal.
HallAnswer read_hall_answer(int status, const std::string& body) {
    HallAnswer answer;
    answer.status = status;
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    const auto accepted = j.is_object() ? j.find("accepted") : j.end();
    if (!j.is_object() || accepted == j.end() || !accepted->is_boolean()) {
        answer.reason = "not_a_hall";
        answer.message =
            "The answer is not a hall of fame's (HTTP status " + std::to_string(status) + ").";
        return answer;
    }
    answer.reason = text_in(j, "reason");
    answer.message = text_in(j, "message");
    // Both the body and the status must say yes. Status 201 with true is accepted, 200 with false
    // is refused, and 503 is unreachable whatever the body's boolean says.
    if (accepted->get<bool>() && status >= 200 && status < 300) {
        answer.kind = HallAnswer::Kind::accepted;
        answer.place = number_in(j, "place");
        answer.score = number_in(j, "score");
        answer.level = number_in(j, "level");
    } else {
        // A hall that cannot take a run now (its store, its workers) asks for it again later.
        answer.kind = status >= 500 ? HallAnswer::Kind::unreachable : HallAnswer::Kind::refused;
    }
    return answer;
}

// Failures before an HTTP answer return failed with its initial kind unreachable and status 0;
// only the reason tells them apart: address, client_missing or unreachable.
HallAnswer send_run(const std::string& url, const std::string& name, const std::string& replay,
                    const std::optional<std::string>& token, std::chrono::milliseconds limit) {
    HallAnswer failed;
    const std::optional<HallAddress> address = split_url(url);
    if (!address) {
        failed.reason = "address";
        failed.message = hall_url_problem(url);
        return failed;
    }
    const HallModule module = hall_module();
    if (module.table == nullptr) {
        failed.reason = "client_missing";
        failed.message = module.problem;
        return failed;
    }
    HallPost request;
    request.origin = address->origin;
    request.path = address->path + "/api/runs";
    request.query.emplace_back("name", name);
    if (token) request.query.emplace_back("token", *token);
    request.body = replay;
    request.content_type = "application/x-pelzak-replay";
    // A hall that does not respond is given up after 5 seconds even when the answer may take 60; a
    // limit of 1500 ms stays 1500 for both.
    request.connect_limit = std::min(limit, std::chrono::milliseconds(5000));
    request.answer_limit = limit;
    const HallReply reply = module.table->post(request);
    if (!reply.answered) {
        failed.reason = "unreachable";
        failed.message = "The hall cannot be reached (" + reply.error + ").";
        return failed;
    }
    return read_hall_answer(reply.status, reply.body);
}

}  // namespace pelzak::sdl
