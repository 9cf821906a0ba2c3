/*
 * Runs the program in one of three ways: from a replay file, recorded, or plainly on the host.
 * Recording puts a RecordingHost around the host and writes the Replay once the exit status is
 * known. Playing enters a ScratchFolder with the driver file and the replay's settings, so that
 * the pelzak.ini of the starting folder is left alone, then runs on a ReplayingHost, itself
 * wrapped when a record is wanted. A replay that cannot be loaded or set up comes back through
 * refused, before the program has started.
 */
#include "platform/replay_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "platform/graphics.h"
#include "platform/replay_host.h"
#include "platform/replay_io.h"
#include "platform/whole_file.h"

namespace pelzak {

namespace {

constexpr int exit_bad_replay = 125;

// The best result's two lines (name and score) of a settings file's bytes.
std::string best_result(const std::optional<std::string>& settings) {
    if (!settings) return {};
    std::string_view rest = *settings;
    // Skips seven lines, so the eighth and ninth are the result; a file with fewer than seven line
    // ends gives an empty one, just as no file does.
    for (int line = 0; line < 7; ++line) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return {};
        rest.remove_prefix(end + 1);
    }
    const std::size_t first = rest.find('\n');
    // With no line end left, second is npos as well and substr takes the rest.
    const std::size_t second = first == std::string_view::npos ? first : rest.find('\n', first + 1);
    return std::string(rest.substr(0, second));
}

void append_message(std::string& to, const std::string& line) {
    if (!to.empty()) to += '\n';
    to += line;
}

// Enters a new temporary folder holding the given driver file's bytes, and leaves and removes
// it again.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::optional<std::string>& driver) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pelzak-replay-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        // Set before the steps that may fail, so the destructor removes the folder even if it was
        // not entered.
        path_ = pattern;
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        if (error) return;
        if (driver && !replace_file((path_ / bgi_driver_file).string(), *driver).empty()) return;
        std::filesystem::current_path(path_, error);
        entered_ = !error;
    }
    ~ScratchFolder() {
        std::error_code error;
        // Goes back first, so that the process is not left in a folder that has been removed.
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

ReplayOutcome refused(std::string message) {
    ReplayOutcome outcome;
    outcome.status = exit_bad_replay;
    outcome.message = std::move(message);
    outcome.ran = false;
    return outcome;
}

}  // namespace

// A replay with neither events nor times may play without the driver file.
bool replay_needs_driver(const Replay& replay) {
    return !replay.events.empty() || !replay.times.empty();
}

ReplayOutcome play_replay(Host& host, ProgramEntry entry, const Replay& replay,
                          const ReplayFiles& files) {
    std::error_code error;
    // Resolved before ScratchFolder changes the working folder; a relative name would otherwise
    // land in the folder that is deleted at the end.
    const std::string record = files.record.empty()
                                   ? std::string()
                                   : std::filesystem::absolute(files.record, error).string();
    // Read here, while the working folder is still the one the run started in.
    const std::optional<std::string> driver = read_driver_bytes();
    const std::string driver_name(bgi_driver_file);
    if (!driver && replay_needs_driver(replay)) {
        return refused("the replay's run needs the graphics driver file " + driver_name +
                       ", which this folder lacks");
    }
    ScratchFolder scratch(driver);
    if (!scratch.entered()) return refused("cannot make a folder to play the replay in");
    if (!restore_settings_bytes(replay.settings)) {
        return refused("cannot put the replay's pelzak.ini in place");
    }
    ReplayingHost replaying(host, replay, files.player_may_stop);
    Replay recorded;
    recorded.settings = replay.settings;
    std::optional<RecordingHost> recording;
    Host* outer = &replaying;
    // The recorder stands outside the replaying host, so a replay can be recorded anew as it
    // plays.
    if (!record.empty()) outer = &recording.emplace(replaying, recorded);
    ReplayOutcome outcome;
    outcome.status = replaying.finish(run_program(*outer, entry));
    outcome.used_up = replaying.used_up();
    outcome.handover = replaying.handover();
    // The scratch folder is still the working folder, so these are the settings that the replayed
    // run left behind.
    outcome.settings_after = read_settings_bytes();
    if (!replaying.departure().empty()) {
        outcome.departed = true;
        outcome.message = "the run departs from the replay: " + replaying.departure();
        if (!driver) outcome.message += " (this folder has no " + driver_name + ")";
    }
    if (!record.empty()) {
        recorded.status = outcome.status;
        if (!write_replay_file(record, recorded)) {
            append_message(outcome.message, "cannot write " + record);
        }
    }
    return outcome;
}

ReplayOutcome run_with_replays(Host& host, ProgramEntry entry, const ReplayFiles& given) {
    // Named from the folder the run starts in, whichever folder the run then plays in.
    ReplayFiles files = given;
    std::error_code error;
    if (!files.record.empty()) files.record = std::filesystem::absolute(files.record, error);
    if (!files.replay.empty()) {
        auto loaded = read_replay_file(files.replay);
        if (auto* message = std::get_if<std::string>(&loaded)) return refused(*message);
        return play_replay(host, entry, std::get<Replay>(loaded), files);
    }
    if (files.record.empty() && files.keep_folder.empty()) {
        ReplayOutcome outcome;
        outcome.status = run_program(host, entry);
        return outcome;
    }
    Replay record;
    // Read before the run, which may change the file: the record needs the starting settings, and
    // best.pzr is decided against them.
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
        // Any change in the two lines counts, not just a higher score.
        if (best_result(read_settings_bytes()) != best_result(record.settings)) {
            keep(files.keep_folder + "/best.pzr");
        }
    }
    return outcome;
}

}  // namespace pelzak
