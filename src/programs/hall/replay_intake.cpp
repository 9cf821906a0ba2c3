/*
 * Decides whether a replay is worth queueing, without playing it, and returns the first refusal or
 * none. The checks go from cheap to costly: size, text, program version, parsing, and last whether
 * the run was finished. The version is read from the raw text before parsing, so that a replay
 * from another version is told so rather than called damaged.
 */
#include "replay_intake.h"

#include <string>
#include <variant>

#include "host_kit/utf8.h"
#include "runs/replay_file.h"

namespace pelzak::hall {
namespace {

// Replays are kept as text: UTF-8 without NUL, as the format's comments are.
bool is_text(std::string_view bytes) {
    while (!bytes.empty()) {
        const utf8::Decoded decoded = utf8::first_character(bytes);
        // Bytes that do not decode have length 0, which would also keep the loop from moving on.
        if (decoded.length == 0 || decoded.character == 0) return false;
        bytes.remove_prefix(decoded.length);
    }
    return true;
}

// The program named on the replay's second line, where it has one.
std::optional<std::string_view> program_line(std::string_view replay) {
    const std::size_t first_end = replay.find('\n');
    if (first_end == std::string_view::npos) return std::nullopt;
    const std::string_view rest = replay.substr(first_end + 1);
    // Without a second newline, find returns npos and the line runs to the end of the text.
    std::string_view line = rest.substr(0, rest.find('\n'));
    // Allows for CRLF line ends, as a \r left on would make the version differ.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with("program ")) return std::nullopt;
    // Skips the 8 characters of "program ", so "program 1.4" gives "1.4".
    return line.substr(8);
}

}  // namespace

std::optional<Refusal> refuse_replay(std::string_view replay, std::size_t max_bytes) {
    if (replay.size() > max_bytes) {
        return Refusal{413, "too_large",
                       "The replay is larger than " + std::to_string(max_bytes) + " bytes."};
    }
    if (!is_text(replay)) return Refusal{400, "damaged", "The replay cannot be read."};
    const auto program = program_line(replay);
    // A replay without a program line is not refused here; parsing decides.
    if (program && *program != replay_program_version) {
        return Refusal{422, "other_version",
                       "The replay was recorded by another version of the program."};
    }
    const auto parsed = parse_replay(replay);
    if (const auto* error = std::get_if<ReplayError>(&parsed)) {
        return Refusal{400, "damaged",
                       "The replay cannot be read (line " + std::to_string(error->line) +
                           "): " + error->message};
    }
    // A replay can parse well and still have no status, which means its end was not recorded.
    if (!std::get<Replay>(parsed).status) {
        return Refusal{422, "cut", "The replay stops while its run went on."};
    }
    return std::nullopt;
}

}  // namespace pelzak::hall
