#include "runs/replay_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "os/scratch_folder.h"
#include "os/whole_file.h"
#include "pc/graphics.h"
#include "runs/host_wrapper.h"
#include "runs/replay_host.h"
#include "runs/replay_io.h"

namespace pelzak {

namespace {

void append_message(std::string& to, const std::string& line) {
    if (!to.empty()) to += '\n';
    to += line;
}

constexpr std::string_view scratch_prefix = "pelzak-playback-";
// A folder this young may be one that its playback has made and not locked yet.
constexpr std::time_t abandoned_after_s = 60;

// Removes the playback folders of this user that no playback holds any more: a playback that was
// killed leaves its folder behind, and the lock it held on it went with it.
void remove_abandoned_scratch_folders(const std::filesystem::path& base) {
    std::error_code error;
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(scratch_prefix)) continue;
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < abandoned_after_s) {
            continue;
        }
        const int fd =
            ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) std::filesystem::remove_all(entry.path(), error);
        ::close(fd);
    }
}

// Enters a new temporary folder holding the given driver file's bytes, and leaves and removes
// it again. The folder is locked while it is in use, so that another playback can tell it from
// one whose playback was killed.
class PlaybackFolder {
  public:
    explicit PlaybackFolder(const std::optional<std::string>& driver) : folder_(scratch_prefix) {
        if (!folder_.made()) return;
        lock_.fd = ::open(folder_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_.fd < 0 || ::flock(lock_.fd, LOCK_EX | LOCK_NB) != 0) return;
        std::error_code error;
        previous_ = std::filesystem::current_path(error);
        if (error) return;
        if (driver && !replace_file((folder_.path() / bgi_driver_file).string(), *driver).empty())
            return;
        std::filesystem::current_path(folder_.path(), error);
        entered_ = !error;
    }
    // Out of the folder, which goes while it is still locked.
    ~PlaybackFolder() {
        std::error_code error;
        if (entered_) std::filesystem::current_path(previous_, error);
    }
    PlaybackFolder(const PlaybackFolder&) = delete;
    PlaybackFolder& operator=(const PlaybackFolder&) = delete;
    bool entered() const { return entered_; }

  private:
    struct Lock {
        int fd = -1;
        Lock() = default;
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock() {
            if (fd >= 0) ::close(fd);
        }
    };
    Lock lock_;  // declared first, so that it is let go after the folder is removed
    ScratchFolder folder_;
    std::filesystem::path previous_;
    bool entered_ = false;
};

// After the replay's last input a recorded run ends within a few hand-over points, or goes on
// waiting for input; the longest stretch that could come between is a countdown of 65535 steps
// (two points each) and a game that runs into a wall. A run that neither ends nor waits this
// long after it (a button held over the help, its release taken out of the replay) would run
// for ever: it departs.
constexpr std::uint64_t max_points_after_last_input = 1'000'000;

// Counts the hand-over points the run goes through once the replay's input has all been taken.
class RunOnGuard final : public HostWrapper {
  public:
    RunOnGuard(Host& inner, std::size_t events) : HostWrapper(inner), left_(events) {}
    void poll(bool idle) override {
        count();
        inner_.poll(idle);
    }
    void wait_until(std::int64_t deadline_us) override {
        count();
        inner_.wait_until(deadline_us);
    }
    bool ran_on() const { return ran_on_; }

  private:
    void enter(const InputEvent& event) override {
        if (left_ > 0) --left_;
        HostWrapper::enter(event);
    }
    void count() {
        if (left_ > 0 || ++after_ <= max_points_after_last_input) return;
        ran_on_ = true;
        throw HostStop{exit_replay_departs};
    }
    std::size_t left_;
    std::uint64_t after_ = 0;
    bool ran_on_ = false;
};

ReplayOutcome refused(std::string message) {
    ReplayOutcome outcome;
    outcome.status = exit_replay_unreadable;
    outcome.message = std::move(message);
    outcome.ran = false;
    return outcome;
}

}  // namespace

bool best_result_changed(BestResultReader reader, const std::optional<std::string>& before,
                         const std::optional<std::string>& after) {
    const auto of = [reader](const std::optional<std::string>& settings) {
        return reader == nullptr || !settings ? std::string() : reader(*settings);
    };
    return of(before) != of(after);
}

std::int64_t replay_length_us(const Replay& replay) {
    std::int64_t length = 0;
    for (const ReplayEvent& e : replay.events)
        length = std::max(length, e.time_us);
    return length;
}

bool replay_needs_driver(const Replay& replay) {
    return !replay.events.empty() || !replay.times.empty();
}

ReplayOutcome play_replay(Host& host, ProgramEntry entry, const Replay& replay,
                          const ReplayFiles& files) {
    std::error_code error;
    const std::string record = files.record.empty()
                                   ? std::string()
                                   : std::filesystem::absolute(files.record, error).string();
    const std::optional<std::string> driver = read_driver_bytes();
    const std::string driver_name(bgi_driver_file);
    if (!driver && replay_needs_driver(replay)) {
        return refused("the replay's run needs the graphics driver file " + driver_name +
                       ", which this folder lacks");
    }
    remove_abandoned_scratch_folders(scratch_base());
    PlaybackFolder scratch(driver);
    if (!scratch.entered()) return refused("cannot make a folder to play the replay in");
    if (!restore_settings_bytes(replay.settings)) {
        return refused("cannot put the replay's pelzak.ini in place");
    }
    ReplayingHost replaying(host, replay, files.player_may_stop);
    RunOnGuard guard(replaying, replay.events.size());
    Replay recorded;
    recorded.settings = replay.settings;
    std::optional<RecordingHost> recording;
    Host* outer = &guard;
    if (!record.empty()) outer = &recording.emplace(guard, recorded);
    ReplayOutcome outcome;
    if (files.on_playing) files.on_playing(&replaying);
    const int status = run_program(*outer, entry);
    if (files.on_playing) files.on_playing(nullptr);
    outcome.handover = replaying.handover();
    outcome.status = guard.ran_on() ? exit_replay_departs : replaying.finish(status);
    outcome.used_up = replaying.used_up();
    outcome.settings_after = read_settings_bytes();
    if (guard.ran_on()) {
        outcome.departed = true;
        outcome.message = "the run departs from the replay: the program runs on for " +
                          std::to_string(max_points_after_last_input) +
                          " hand-over points after the replay's last input, neither ending nor "
                          "waiting for input (hand-over " +
                          std::to_string(outcome.handover) + ")";
    } else if (!replaying.departure().empty()) {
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
        if (best_result_changed(files.best_result, record.settings, read_settings_bytes())) {
            keep(files.keep_folder + "/best.pzr");
        }
    }
    return outcome;
}

}  // namespace pelzak
