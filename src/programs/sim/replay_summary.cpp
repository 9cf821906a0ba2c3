/*
 * Writes a ReplaySummary in two forms, a screen of text for a reader and one line of JSON for a
 * program. Both take the best game from best_game and the time of day from clock_text, so the two
 * agree. Names in the text are escaped here for the terminal; in the JSON the library escapes
 * them.
 */
#include "programs/sim/replay_summary.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace pelzak::sim {

namespace {

std::string clock_text(const LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", t.hour, t.minute, t.second,
                  t.hundredths);
    return text;
}

// Minutes are not carried into hours: 3723045 ms gives "62:03.045 (3723045 ms)".
std::string duration_text(std::int64_t ms) {
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld (%lld ms)",
                  static_cast<long long>(ms / 60000), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000), static_cast<long long>(ms));
    return text;
}

// A name in double quotes for a terminal: a quote and a backslash escaped, and a control byte
// (a name comes from a file that anyone may have written) as \xNN, never sent as itself.
std::string terminal_quoted(std::string_view name) {
    std::string out = "\"";
    for (const char c : name) {
        // Plain char may be signed: a UTF-8 byte such as 0xC5 would then be negative, pass for
        // less than 0x20 and be escaped as a control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string best_text(const std::optional<BestResult>& best) {
    if (!best) return "none";
    return terminal_quoted(best->name) + " " + std::to_string(best->score);
}

nlohmann::ordered_json best_json(const std::optional<BestResult>& best) {
    if (!best) return nullptr;
    return {{"name", best->name}, {"score", best->score}};
}

// The games as "score (level N)", as many to a line as fit in 80 columns.
void append_games(std::string& out, const std::vector<GameResult>& games) {
    out += "games:       " + std::to_string(games.size()) + (games.empty() ? "\n" : "\n  ");
    std::size_t column = 2;
    for (std::size_t i = 0; i < games.size(); ++i) {
        // The comma belongs to the item, so that it counts towards the width of the line.
        std::string item = std::to_string(games[i].score) + " (level " +
                           std::to_string(games[i].level) + ")" + (i + 1 < games.size() ? "," : "");
        // The 1 is the space before the item. At column 70 an item of 9 characters ends at 80 and
        // stays; one of 10 starts a new line. The first item of a line is never wrapped, or an
        // overlong one would leave an empty line.
        if (column > 2 && column + 1 + item.size() > 80) {
            out += "\n  ";
            column = 2;
        } else if (column > 2) {
            out += ' ';
            ++column;
        }
        out += item;
        column += item.size();
    }
    if (!games.empty()) out += '\n';
}

}  // namespace

GameResult best_game(const ReplaySummary& summary) {
    GameResult best{0, summary.level};
    bool any = false;
    for (const GameResult& game : summary.games) {
        // The first game replaces the default even with a score of 0, so that its own level is
        // reported and not the starting one. The strict comparison keeps the earliest of equal
        // scores.
        if (!any || game.score > best.score) best = game;
        any = true;
    }
    return best;
}

std::string summary_text(const ReplaySummary& s) {
    std::string out = "program:     " + s.program + "\n";
    out += "start clock: " + (s.start_clock ? clock_text(*s.start_clock) : "never read") + "\n";
    out += "duration:    " + duration_text(s.duration_ms) + "\n";
    out += "settings:    level " + std::to_string(s.level) + ", countdown " +
           std::to_string(s.countdown) + "\n";
    append_games(out, s.games);
    const GameResult best = best_game(s);
    out += "best game:   " + std::to_string(best.score) + " (level " + std::to_string(best.level) +
           ")\n";
    out += "best score:  at the start " + best_text(s.best_start) + ", at the end " +
           best_text(s.best_end) + "\n";
    if (s.departed_at) {
        out += "end:         departed from the replay at hand-over " +
               std::to_string(*s.departed_at) + " of " + std::to_string(s.hand_overs) + "\n";
    } else {
        out += std::string("end:         ") +
               (s.ended ? "played to its end" : "the replay is cut short") + ", status " +
               std::to_string(s.status) + ", " + std::to_string(s.hand_overs) + " hand-overs\n";
    }
    return out;
}

std::string summary_json(const ReplaySummary& s) {
    // Made an array outright, so that a run without games gives [] and not null.
    nlohmann::ordered_json games = nlohmann::ordered_json::array();
    for (const GameResult& game : s.games)
        games.push_back({{"score", game.score}, {"level", game.level}});
    const GameResult best = best_game(s);
    nlohmann::ordered_json j;
    j["format"] = "pelzak-replay 1";
    j["program"] = s.program;
    j["start_clock"] = s.start_clock ? nlohmann::ordered_json(clock_text(*s.start_clock)) : nullptr;
    j["duration_ms"] = s.duration_ms;
    j["level"] = s.level;
    j["countdown"] = s.countdown;
    j["games"] = std::move(games);
    j["best_score"] = best.score;
    j["best_level"] = best.level;
    j["best_start"] = best_json(s.best_start);
    j["best_end"] = best_json(s.best_end);
    j["ended"] = s.ended;
    j["status"] = s.status;
    j["hand_overs"] = s.hand_overs;
    // This key is there only for a run that departed; the others are always written, with null for
    // a clock never read or a missing best result.
    if (s.departed_at) j["departed_at"] = *s.departed_at;
    // dump without an indent escapes line ends inside strings, which keeps the object on one line.
    // It throws on a string that is not valid UTF-8, so names must be converted before they get
    // here.
    return j.dump() + "\n";
}

}  // namespace pelzak::sim
