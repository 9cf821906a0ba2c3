/*
 * Checks a replay by letting the simulator play it as a child process and reading the first line
 * of its output as JSON. verify writes the files the child needs, runs it under the given limits
 * and sorts the way it ended into an outcome, using parse_summary for the JSON. When the files,
 * the start or the summary fail, the outcome keeps its default and detail says why.
 */
#include "verifier.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host_kit/default_files.h"
#include "os/scratch_folder.h"

namespace pelzak::hall {
namespace {

// The simulator's exit status for a replay it could not read; other nonzero statuses lead to
// departed when there is a summary.
constexpr int unreadable_status = 125;

bool write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing writes out what is still buffered, so an error such as a full disk may show only
    // afterwards; the state is therefore tested after it.
    out.close();
    return !out.fail();
}

}  // namespace

std::optional<Summary> parse_summary(const std::string& line) {
    // With exceptions turned off, malformed or empty text gives a discarded value, which is not an
    // object and so ends at the next line.
    const nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    // at throws for a missing key and get for a wrong type, so one bad field yields no summary at
    // all. start_clock may be null, but the key must be there.
    try {
        Summary summary;
        const auto& start_clock = json.at("start_clock");
        if (!start_clock.is_null()) summary.start_clock = start_clock.get<std::string>();
        summary.duration_ms = json.at("duration_ms").get<std::int64_t>();
        for (const auto& game : json.at("games")) {
            summary.games.push_back({game.at("score").get<int>(), game.at("level").get<int>()});
        }
        summary.best_score = json.at("best_score").get<int>();
        summary.best_level = json.at("best_level").get<int>();
        summary.ended = json.at("ended").get<bool>();
        summary.status = json.at("status").get<int>();
        return summary;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

Verification Verifier::verify(const std::string& replay) const {
    Verification verification;
    // A private folder for one playback, removed with everything in it.
    const ScratchFolder folder("pelzak-hall-");
    if (!folder.made() || !write_file(folder.path() / "run.pzr", replay) ||
        !write_file(folder.path() / "EGAVGA.BGI", default_driver_file)) {
        verification.detail = "cannot make the playback's folder";
        return verification;
    }
    // Whatever the simulator makes for itself goes into the playback's folder, and with it.
    const ChildResult child = run_child(
        simulator_, {"--replay", "run.pzr", "--summary", "--json"}, folder.path().string(), limits_,
        {"TMPDIR=" + folder.path().string(), "PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
    switch (child.end) {
        case ChildResult::End::not_started:
            verification.detail = "cannot run " + simulator_;
            return verification;
        case ChildResult::End::out_of_time:
        case ChildResult::End::too_much_output:
            verification.outcome = Verification::Outcome::stopped;
            verification.detail = child.end == ChildResult::End::out_of_time
                                      ? "stopped at the time limit"
                                      : "stopped at the output limit";
            return verification;
        case ChildResult::End::signalled:
            verification.outcome = Verification::Outcome::stopped;
            verification.detail = "ended by signal " + std::to_string(child.status);
            return verification;
        case ChildResult::End::exited:
            break;
    }
    // Tested before the summary, since a replay that could not be read may leave no JSON line and
    // would then be reported as a bad summary.
    if (child.status == unreadable_status) {
        verification.outcome = Verification::Outcome::unreadable;
        verification.detail = "the simulator could not read it";
        return verification;
    }
    // Without a newline find returns npos and the whole output is taken; later lines are ignored.
    const std::string line = child.output.substr(0, child.output.find('\n'));
    verification.summary = parse_summary(line);
    if (!verification.summary) {
        verification.detail = "the simulator's summary could not be read (exit status " +
                              std::to_string(child.status) + ")";
        return verification;
    }
    // Both are needed: a replay that exits with 0 but did not reach its end counts as departed,
    // with "exit status 0" as its detail.
    if (child.status == 0 && verification.summary->ended) {
        verification.outcome = Verification::Outcome::played;
    } else {
        verification.outcome = Verification::Outcome::departed;
        verification.detail = "exit status " + std::to_string(child.status);
    }
    return verification;
}

}  // namespace pelzak::hall
