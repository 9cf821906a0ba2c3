/*
 * Carries a run's replay and token from the keep folder to a hall. A token is fetched in the
 * background, and after the run the replay's bytes are compared with those read before it to see
 * whether a new best was written. The token is then stored beside the replay, where a later
 * submission from the command line looks for it. read_best_replay must therefore be called before
 * the run and its result handed to keep_best_run.
 */
#include "programs/window/hall_run.h"

#include <cstdio>
#include <filesystem>

#include "host_kit/cp852.h"
#include "os/whole_file.h"
#include "programs/window/both_languages.h"

namespace pelzak::sdl {

namespace {

constexpr std::size_t largest_replay = 16 * 1024 * 1024;
constexpr std::size_t largest_token = 1024;
constexpr std::size_t largest_settings = 1024 * 1024;

// Also drops carriage returns and spaces at the line's end: "abc \r\nxyz" gives "abc". A text
// without a line feed is taken whole.
std::string first_line(std::string_view text) {
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return std::string(text);
}

void print_lines(std::FILE* out, const std::string& text) {
    std::size_t start = 0;
    // With <= an empty text still prints one prefixed line, and a text ending in a line feed
    // prints an empty one last.
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::fprintf(out, "pelzak: %s\n", text.substr(start, end - start).c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

// The thread gets its own copies of the shared pointer and the address and does not touch this
// object. answer_ is declared before thread_, so it exists when the lambda copies it; swapping the
// two members would break that.
TokenRequest::TokenRequest(const std::string& hall_url)
    : thread_([answer = answer_, hall_url] {
          // The request runs before the mutex is taken, so arrived() can wait only for the short
          // move below, not for the hall.
          std::optional<RunToken> token = fetch_run_token(hall_url, token_limit);
          const std::lock_guard lock(answer->mutex);
          answer->token = std::move(token);
      }) {}

// Destroying a std::thread that is still joinable ends the whole program, hence the join.
TokenRequest::~TokenRequest() {
    if (thread_.joinable()) thread_.join();
}

// Nothing is returned both while the request is running and after it failed; the caller cannot
// tell the two apart.
std::optional<RunToken> TokenRequest::arrived() const {
    const std::lock_guard lock(answer_->mutex);
    return answer_->token;
}

std::string best_replay_path(const std::string& keep_folder) {
    return keep_folder + "/best.pzr";
}

std::string best_token_path(const std::string& keep_folder) {
    return keep_folder + "/best.token";
}

// For "best.pzr" this gives "best.token", the same file as best_token_path, so a token stored by
// keep_best_run is found when that replay is submitted.
std::string token_path_beside(const std::string& replay_file) {
    std::string path = replay_file;
    if (path.ends_with(".pzr")) path.resize(path.size() - 4);
    return path + ".token";
}

std::optional<std::string> read_best_replay(const std::string& keep_folder) {
    // An empty folder would otherwise make the path "/best.pzr", in the root folder.
    if (keep_folder.empty()) return std::nullopt;
    return read_small_file(best_replay_path(keep_folder), largest_replay);
}

// A replay with the same bytes as before does not count as new; one where there was none before
// does. An error concerns only the token's file: the run is filled in all the same and can still
// be offered.
BestRunKept keep_best_run(const std::string& keep_folder, const std::optional<std::string>& before,
                          const std::optional<RunToken>& token, const std::string& name) {
    BestRunKept kept;
    if (keep_folder.empty()) return kept;
    std::optional<std::string> after = read_best_replay(keep_folder);
    if (!after || after == before) return kept;
    kept.run.new_best = true;
    kept.run.replay = std::move(*after);
    kept.run.replay_file = best_replay_path(keep_folder);
    kept.run.name = name;
    const std::string token_file = best_token_path(keep_folder);
    if (token) {
        kept.run.token = format_run_token(*token);
        kept.error = replace_file(token_file, *kept.run.token + "\n");
    } else {
        // A token left from an older best would be sent with the new replay. Removing a file that
        // is not there is no error for std::filesystem::remove.
        std::error_code error;
        std::filesystem::remove(token_file, error);
        if (error) kept.error = "cannot remove '" + token_file + "': " + error.message();
    }
    return kept;
}

std::string best_name(const std::string& settings_file, BestResultReader reader) {
    const std::optional<std::string> bytes = read_small_file(settings_file, largest_settings);
    if (!bytes || reader == nullptr) return {};
    return cp852::to_utf8(first_line(reader(*bytes)));
}

// The command line is checked before any file is read or anything is sent. The exit status is 2
// for a missing address or name, 3 for an unreadable replay, then 0, 1 or 4 by the hall's answer.
int submit_replay(Language language, const std::string& hall_url, const std::string& replay_file,
                  const std::string& name) {
    auto say = [language](Words words) { return in(language, words); };
    if (hall_url.empty()) {
        print_lines(stderr, say({"no hall of fame to send to: give --hall URL",
                                 "brak galerii sław: podaj --hall URL"}));
        return exit_submit_command_line;
    }
    if (name.empty()) {
        print_lines(stderr, say({"no name to list: give --name NAME",
                                 "brak imienia na liście: podaj --name IMIĘ"}));
        return exit_submit_command_line;
    }
    const std::optional<std::string> replay = read_small_file(replay_file, largest_replay);
    if (!replay) {
        print_lines(stderr, say({"cannot read the replay '", "nie można odczytać powtórki '"}) +
                                replay_file + "'");
        return exit_submit_unreadable;
    }
    std::optional<std::string> token;
    // A missing token file is no failure: the replay is then sent without a token. first_line
    // takes off the line feed that keep_best_run writes.
    if (const auto text = read_small_file(token_path_beside(replay_file), largest_token))
        token = first_line(*text);
    const HallAnswer answer = send_run(hall_url, name, *replay, token, submission_limit);
    const PlayerMessage told = hall_answer_message(language, answer, replay_file);
    std::FILE* out = answer.kind == HallAnswer::Kind::accepted ? stdout : stderr;
    print_lines(out, told.text);
    // The reason goes in front of the hall's sentence, as in "client_missing: ..."; an accepted
    // run has no technical part and skips this.
    if (!told.technical.empty())
        print_lines(out, (answer.reason.empty() ? "" : answer.reason + ": ") + told.technical);
    std::fflush(out);
    switch (answer.kind) {
        case HallAnswer::Kind::accepted:
            return 0;
        case HallAnswer::Kind::refused:
            return exit_submit_refused;
        case HallAnswer::Kind::unreachable:
            break;
    }
    return exit_submit_unreachable;
}

}  // namespace pelzak::sdl
