/*
 * Binds the hall's HTTP paths to the token signer, the front and the shared store, and turns their
 * results into JSON, HTML or replay bytes. Handlers check their input first and refuse with a
 * status, a short reason word and a message, and a failing database becomes a 503 through one
 * helper. A handler after routing adds the cross-origin header and writes the log line. The
 * handlers keep a pointer to the Routes object, which must therefore outlive the server's use of
 * them.
 */
#include "routes.h"

#include <httplib.h>

#include <charconv>
#include <nlohmann/json.hpp>

#include "answers.h"
#include "hall_page.h"
#include "request_log.h"
#include "worker.h"

namespace pelzak::hall {
namespace {

constexpr std::string_view replay_type = "application/x-pelzak-replay";
constexpr std::int64_t day_ms = 24LL * 60 * 60 * 1000;

void send(httplib::Response& res, int status, const std::string& json) {
    res.status = status;
    res.set_content(json, "application/json");
}

void send(httplib::Response& res, const JobAnswer& answer) {
    send(res, answer.status, answer.body);
}

void refuse(httplib::Response& res, int status, const std::string& reason,
            const std::string& message) {
    send(res, refusal_answer({status, reason, message}));
}

// The database's own message goes to the log alone, escaped; the client gets a fixed sentence.
void store_failed(httplib::Response& res, const StoreError& e) {
    log_line("store: " + log_safe(e.what()));
    refuse(res, 503, "store", "The hall's database cannot be used now.");
}

// Takes the text only if it is a number from its first byte to its last and lies within low and
// high, both included. "12a", "+5", " 7" and an empty text give nothing, as does a number too
// large for 64 bits; "007" gives 7.
std::optional<std::int64_t> whole_number(const std::string& text, std::int64_t low,
                                         std::int64_t high) {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < low || n > high) {
        return std::nullopt;
    }
    return n;
}

// A field of the form, or else of the query.
std::optional<std::string> field(const httplib::Request& req, const std::string& name) {
    if (req.has_file(name)) return req.get_file_value(name).content;
    if (req.has_param(name)) return req.get_param_value(name);
    return std::nullopt;
}

}  // namespace

void Routes::install(httplib::Server& server) {
    // The address that the rate limiters count by and the log shows. X-Forwarded-For is read only
    // when the connection comes from the configured proxy, because any client can send that
    // header. With no proxy configured, the header is ignored.
    const auto address = [this](const httplib::Request& req) {
        if (!settings_.trusted_proxy.empty() && req.remote_addr == settings_.trusted_proxy &&
            req.has_header("X-Forwarded-For")) {
            const std::string forwarded = req.get_header_value("X-Forwarded-For");
            // The entry after the last comma is the one the nearest proxy added; entries before it
            // may come from the client. "a, b" gives "b". For an entry of spaces alone,
            // find_first_not_of returns npos and the erase empties the text.
            const std::size_t comma = forwarded.rfind(',');
            std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
            last.erase(0, last.find_first_not_of(' '));
            return last;
        }
        return req.remote_addr;
    };

    // Pages served from elsewhere may use the interface: it takes no cookies, so any origin may.
    // Every answer passes here before it is sent, so its log line is written by then.
    server.set_post_routing_handler([address](const httplib::Request& req, httplib::Response& res) {
        if (req.path.starts_with("/api/")) res.set_header("Access-Control-Allow-Origin", "*");
        // The address is escaped as well, since behind the proxy it is text from a header.
        log_line(log_safe(address(req)) + " " + log_safe(req.method) + " " + log_safe(req.path) +
                 " " + std::to_string(res.status) + " " + std::to_string(res.body.size()));
    });
    // Browsers ask this before a cross-origin POST with the replay's content type, which is not
    // among those they send without asking. The allowed origin is added by the handler above, and
    // the answer may be kept for 86400 seconds, one day.
    server.Options(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 204;
        res.set_header("Access-Control-Allow-Methods", "GET, POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "86400");
    });

    server.Post(
        "/api/tokens", [this, address](const httplib::Request& req, httplib::Response& res) {
            // Tokens have a limiter of their own, built with the same per-minute setting as the
            // one for runs, so asking for a token uses up none of the address's runs.
            if (!tokens_.allow(address(req), RateLimiter::Clock::now())) {
                refuse(res, 429, "too_many", "Too many requests from this address; wait a minute.");
                return;
            }
            // The time is read once, so that issued_ms and the clock in the token name the same
            // instant.
            const std::int64_t now = now_ms();
            const RunToken token = signer_.issue(now, local_clock_cs(now));
            send(res, 201,
                 nlohmann::json{{"token", format_run_token(token)},
                                {"issued_ms", token.issued_ms},
                                {"clock", clock_text(token.clock_cs)}}
                     .dump());
        });

    server.Post("/api/runs", [this, address](const httplib::Request& req, httplib::Response& res) {
        if (!submissions_.allow(address(req), RateLimiter::Clock::now())) {
            refuse(res, 429, "too_many", "Too many runs from this address; wait a minute.");
            return;
        }
        Submission submission;
        // A form must carry the replay as a field. Otherwise the whole body is the replay, and the
        // name and token can come from the query.
        if (req.is_multipart_form_data()) {
            const auto replay = field(req, "replay");
            if (!replay) {
                refuse(res, 400, "damaged", "The form has no replay.");
                return;
            }
            submission.replay = *replay;
        } else {
            const std::string type = req.get_header_value("Content-Type");
            // Only the beginning is compared, so a content type with parameters after it passes
            // too.
            if (!type.starts_with(replay_type)) {
                refuse(res, 415, "content_type",
                       "Send the replay as application/x-pelzak-replay or as a form.");
                return;
            }
            submission.replay = req.body;
        }
        submission.name = field(req, "name").value_or("");
        submission.token = field(req, "token");
        // An empty token counts as none, so a blank form field falls under the rule for runs
        // without a token instead of being refused as malformed.
        if (submission.token && submission.token->empty()) submission.token.reset();
        try {
            // This can hold the request's thread for as long as the front waits for a worker's
            // answer.
            send(res, front_.submit(submission));
        } catch (const StoreError& e) {
            store_failed(res, e);
        }
    });

    server.Get("/api/hall", [this](const httplib::Request& req, httplib::Response& res) {
        HallQuery query;
        // Without this parameter query.level stays unset, and the answer then gives the level as
        // null.
        if (req.has_param("level")) {
            const auto level = whole_number(req.get_param_value("level"), 0, 99);
            if (!level) {
                refuse(res, 400, "level", "The level is a number from 0 to 99.");
                return;
            }
            query.level = static_cast<int>(*level);
        }
        const std::string period = req.has_param("period") ? req.get_param_value("period") : "all";
        if (period == "day") {
            // Periods are spans back from this moment, not calendar days: a week reaches 7 *
            // 86,400,000 = 604,800,000 ms back. For "all", since_ms is left as HallQuery sets it.
            query.since_ms = now_ms() - day_ms;
        } else if (period == "week") {
            query.since_ms = now_ms() - 7 * day_ms;
        } else if (period != "all") {
            refuse(res, 400, "period", "The period is day, week or all.");
            return;
        }
        if (req.has_param("limit")) {
            const auto limit = whole_number(req.get_param_value("limit"), 1, 100);
            if (!limit) {
                refuse(res, 400, "limit", "The limit is a number from 1 to 100.");
                return;
            }
            query.limit = static_cast<int>(*limit);
        }
        try {
            // The store's lock is held only while the rows are fetched; the JSON is built after
            // its release.
            const auto runs = store_.with([&](HallStore& store) { return store.hall(query); });
            nlohmann::json list = nlohmann::json::array();
            // Places count from 1 within this answer, so one run can have different places under
            // different levels or periods.
            int place = 0;
            for (const HallRun& run : runs) {
                list.push_back({{"place", ++place},
                                {"id", run.id},
                                {"name", run.name},
                                {"score", run.score},
                                {"level", run.level},
                                {"date", utc_date(run.submitted_ms)},
                                {"duration_ms", run.duration_ms},
                                {"replay", replay_link(run.id)}});
            }
            nlohmann::json body = {{"period", period}, {"runs", list}};
            body["level"] = query.level ? nlohmann::json(*query.level) : nlohmann::json(nullptr);
            send(res, 200, body.dump());
        } catch (const StoreError& e) {
            store_failed(res, e);
        }
    });

    // Eighteen digits always fit a signed 64-bit number, so the range check can refuse only zero
    // here. A longer ID does not match the pattern and ends as a 404 in the error handler.
    server.Get(R"(/api/runs/(\d{1,18})/replay)",
               [this](const httplib::Request& req, httplib::Response& res) {
                   const auto id = whole_number(req.matches[1], 1, INT64_MAX);
                   try {
                       const auto replay =
                           id ? store_.with([&](HallStore& store) { return store.replay(*id); })
                              : std::nullopt;
                       if (!replay) {
                           refuse(res, 404, "not_found", "There is no such run.");
                           return;
                       }
                       // The file name takes only the matched digits from the request, so nothing
                       // in it needs quoting.
                       res.set_header("Content-Disposition", "attachment; filename=\"pelzak-run-" +
                                                                 req.matches[1].str() + ".pzr\"");
                       res.set_content(*replay, std::string(replay_type));
                   } catch (const StoreError& e) {
                       store_failed(res, e);
                   }
               });

    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        try {
            HallQuery query;
            query.limit = 100;
            const auto runs = store_.with([&](HallStore& store) { return store.hall(query); });
            // The policy limits scripts, images and other loads to the hall's own origin and
            // blocks inline scripts. Inline styles are allowed, but stylesheets loaded from a URL
            // are not, because style-src replaces default-src for them.
            res.set_header("Content-Security-Policy",
                           "default-src 'self'; style-src 'unsafe-inline'");
            res.set_content(hall_page(runs), "text/html; charset=utf-8");
        } catch (const StoreError& e) {
            store_failed(res, e);
        }
    });

    // The library calls this for error statuses set by the handlers too, so a body that is already
    // there is kept. A 413 or 404 without a body gets a JSON refusal; other statuses are left as
    // they are.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) {
            refuse(res, 413, "too_large", "The request is too large.");
        } else if (res.status == 404) {
            refuse(res, 404, "not_found", "There is no such page.");
        }
    });
    // Takes what the handlers do not catch themselves, such as the signer's runtime_error when
    // there are no random bytes. An exception_ptr shows its message only when thrown again; that
    // message goes to the log and not to the client.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown";
            try {
                std::rethrow_exception(std::move(error));
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {  // NOLINT(bugprone-empty-catch): named "unknown" above
            }
            log_line("error: " + log_safe(what));
            refuse(res, 500, "internal", "The hall failed to answer.");
        });
}

}  // namespace pelzak::hall
