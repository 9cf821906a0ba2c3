/*
 * Runs the program plainly, with its input recorded, or with a replay feeding it, and reports the
 * status and a message. run_with_replays picks the way: a replay file goes to replay_run, a call
 * with neither a record file nor a keep folder is a plain run, and the rest are recorded. In a
 * replay the hosts are stacked, with the recorder, if wanted, outermost and the given host
 * innermost. The settings must be in place or read before the program starts, and records are
 * written after it ends.
 */
#include "platform/replay_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/dos_names.h"
#include "platform/replay_host.h"
#include "platform/replay_io.h"

namespace pelzak {

namespace {

// The replay could not even be started; a run that started and went astray ends with
// exit_replay_departs instead.
constexpr int exit_bad_replay = 125;

// The best result's two lines (name and score) of a settings file's bytes.
std::string best_result(const std::optional<std::string>& settings) {
    if (!settings) return {};
    std::string_view rest = *settings;
    // Skips seven lines, so the result is lines eight and nine without the newline after them. A
    // text with fewer than seven newlines gives an empty string.
    for (int line = 0; line < 7; ++line) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return {};
        rest.remove_prefix(end + 1);
    }
    const std::size_t first = rest.find('\n');
    const std::size_t second = first == std::string_view::npos ? first : rest.find('\n', first + 1);
    return std::string(rest.substr(0, second));
}

void append_message(std::string& to, const std::string& line) {
    if (!to.empty()) to += '\n';
    to += line;
}

// Enters a new temporary folder holding the driver file of the current one, and leaves and
// removes it again.
class ScratchFolder {
  public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pelzak-replay-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        if (error) return;
        path_ = pattern;
        std::filesystem::copy_file(existing_path("EGAVGA.BGI"), path_ / "EGAVGA.BGI", error);
        std::filesystem::current_path(path_, error);
        entered_ = !error;
    }
    ~ScratchFolder() {
        std::error_code error;
        // Goes back first, so that the process is not left inside a folder that is then removed.
        if (entered_) std::filesystem::current_path(previous_, error);
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool entered() const { return entered_; }

  private:
    std::filesystem::path previous_, path_;
    bool entered_ = false;
};

ReplayOutcome replay_run(Host& host, ProgramEntry entry, const ReplayFiles& files) {
    ReplayOutcome outcome;
    auto loaded = read_replay_file(files.replay);
    if (auto* error = std::get_if<std::string>(&loaded)) {
        return ReplayOutcome{exit_bad_replay, *error, false, false};
    }
    const Replay replay = std::move(std::get<Replay>(loaded));
    std::optional<ScratchFolder> scratch;
    // Must come before the settings are restored: that writes or removes pelzak.ini in the current
    // folder, which without replay_on_copy is the one the run started in.
    if (files.replay_on_copy && !scratch.emplace().entered()) {
        return ReplayOutcome{exit_bad_replay, "cannot make a folder to play the replay in", false,
                             false};
    }
    if (!restore_settings_bytes(replay.settings)) {
        return ReplayOutcome{exit_bad_replay, "cannot put the replay's pelzak.ini in place", false,
                             false};
    }
    ReplayingHost replaying(host, replay, files.replay_on_copy);
    Replay record;
    record.settings = replay.settings;
    std::optional<RecordingHost> recording;
    Host* outer = &replaying;
    // The recorder wraps the replaying host, so the input it notes is what the replay released.
    // outer then points into recording, which lives until the function returns.
    if (!files.record.empty()) outer = &recording.emplace(replaying, record);
    outcome.status = replaying.finish(run_program(*outer, entry));
    outcome.used_up = replaying.used_up();
    if (!replaying.departure().empty()) {
        outcome.message = "the run departs from the replay: " + replaying.departure();
    }
    if (!files.record.empty()) {
        record.status = outcome.status;
        // The scratch folder may still be the current one here, which is why the caller made this
        // path absolute.
        if (!write_replay_file(files.record, record)) {
            append_message(outcome.message, "cannot write " + files.record);
        }
    }
    return outcome;
}

}  // namespace

ReplayOutcome run_with_replays(Host& host, ProgramEntry entry, const ReplayFiles& given) {
    // Named from the folder the run starts in, whichever folder the run then plays in.
    ReplayFiles files = given;
    std::error_code error;
    if (!files.record.empty()) files.record = std::filesystem::absolute(files.record, error);
    if (!files.replay.empty()) return replay_run(host, entry, files);
    if (files.record.empty() && files.keep_folder.empty()) {
        return ReplayOutcome{run_program(host, entry), {}, false};
    }
    Replay record;
    // Read before the run, since the program may change the file; the comparison of best results
    // below needs the old bytes too.
    record.settings = read_settings_bytes();
    RecordingHost recording(host, record);
    ReplayOutcome outcome;
    outcome.status = run_program(recording, entry);
    record.status = outcome.status;
    auto keep = [&](const std::string& path) {
        if (!write_replay_file(path, record))
            append_message(outcome.message, "cannot write " + path);
    };
    if (!files.record.empty()) keep(files.record);
    if (!files.keep_folder.empty()) {
        std::filesystem::create_directories(files.keep_folder, error);
        keep(files.keep_folder + "/last.pzr");
        // last.pzr is replaced after each run that gets here, best.pzr only when the best result's
        // lines now differ from those at the start.
        if (best_result(read_settings_bytes()) != best_result(record.settings)) {
            keep(files.keep_folder + "/best.pzr");
        }
    }
    return outcome;
}

}  // namespace pelzak
