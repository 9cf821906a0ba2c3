/*
 * Builds the hall of fame as one HTML string: a fixed head, a table row for each run, then the
 * form that posts a replay to /api/runs. Rows keep the order of the vector, and the place is a
 * plain count of them, so the caller must pass the runs already sorted. The player's name goes
 * through html_escaped, since check_player_name lets characters such as < through.
 */
#include "hall_page.h"

#include <array>
#include <ctime>

#include "answers.h"
#include "player_name.h"

namespace pelzak::hall {

// Whole seconds only: 1500 ms gives second 1. gmtime_r fills the caller's own tm, so threads that
// build pages at the same time do not share a buffer.
std::string utc_date(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text.data();
}

std::string hall_page(const std::vector<HallRun>& runs) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Pelzak: hall of fame</title>\n"
        "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
        "td,th{padding:.2em .8em;text-align:left}td.n{text-align:right}</style>\n"
        "</head>\n<body>\n<h1>Pelzak: hall of fame</h1>\n"
        "<p>Every run here was played again by the hall from its replay before it was listed.</p>\n"
        "<table>\n<tr><th>#</th><th>Name</th><th>Score</th><th>Level</th><th>Date</th>"
        "<th>Duration</th><th>Replay</th></tr>\n";
    // Counts from 1, and runs with equal scores still get successive places.
    int place = 0;
    for (const HallRun& run : runs) {
        // Drops the part of a second, then splits into minutes and padded seconds: 125999 ms is
        // 125 s, shown as 2:05. An hour or more stays in minutes, such as 75:00.
        const std::int64_t seconds = run.duration_ms / 1000;
        page += "<tr><td class=\"n\">" + std::to_string(++place) + "</td><td>" +
                html_escaped(run.name) + "</td><td class=\"n\">" + std::to_string(run.score) +
                "</td><td class=\"n\">" + std::to_string(run.level) + "</td><td>" +
                utc_date(run.submitted_ms) + "</td><td class=\"n\">" +
                std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
                std::to_string(seconds % 60) + "</td><td><a href=\"" + replay_link(run.id) +
                "\">replay</a></td></tr>\n";
    }
    page +=
        "</table>\n<h2>Send a run</h2>\n"
        "<form method=\"post\" action=\"/api/runs\" enctype=\"multipart/form-data\">\n"
        "<label>Name <input name=\"name\" maxlength=\"24\" required></label>\n"
        "<label>Replay <input type=\"file\" name=\"replay\" required></label>\n"
        "<button>Send</button>\n</form>\n</body>\n</html>\n";
    return page;
}

}  // namespace pelzak::hall
