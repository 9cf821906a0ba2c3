// The replays that a run keeps in its game folder, and a replay played on a copy of the folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "runs/replay_run.h"
#include "settings/settings_file.h"
#include "shell/program.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

ReplayOutcome run(const std::string& script, const ReplayFiles& files) {
    sim::SimConfig config;
    config.script = std::get<std::vector<sim::Action>>(sim::parse_script(script));
    sim::SimHost host(std::move(config));
    return run_with_replays(host, program_main, files);
}

// A game that ends at once against the bottom edge, then the menu's Esc.
const std::string short_game = "wait 500\nkey Enter\nwait 3200\nkey Down\nwait 4000\n";
const std::string name_and_quit = "type Ola\nkey Enter\nwait 500\nkey Esc\n";
const std::string quit = "key Esc\n";

TEST(KeptReplays, EveryRunKeepsTheLastAndANewBestKeepsTheBest) {
    GameDir dir;
    ReplayFiles files;
    files.keep_folder = "replays";
    files.best_result = best_result_lines;

    dir.write_settings("Tak", 5, 3, "Ala", -1);  // any score is a new best
    ASSERT_EQ(run(short_game + name_and_quit, files).status, 0);
    const std::string best = dir.read("replays/best.pzr");
    EXPECT_NE(best.find("end 0"), std::string::npos);
    EXPECT_EQ(dir.read("replays/last.pzr"), best);

    // No new best: the last game is replaced, the best one stays.
    ASSERT_EQ(run(short_game + quit, files).status, 0);
    EXPECT_EQ(dir.read("replays/best.pzr"), best);
    EXPECT_NE(dir.read("replays/last.pzr"), best);
}

// A game with a new best score recorded as game.pzr, then played back on a copy of the folder
// with the host's own input given by script.
class Playback : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write_settings("Tak", 5, 3, "Ala", -1);
        ReplayFiles recording;
        recording.record = "game.pzr";
        ASSERT_EQ(run(short_game + name_and_quit, recording).status, 0);
    }
    ReplayOutcome play(const std::string& script) {
        ReplayFiles playing;
        playing.replay = dir.path() + "/game.pzr";
        playing.player_may_stop = true;
        return run(script, playing);
    }
    GameDir dir;
};

TEST_F(Playback, LeavesTheFolderAsItWas) {
    dir.write_settings("Nie", 7, 2, "Ewa", 500);
    const std::string before = dir.read("pelzak.ini");
    const ReplayOutcome o = play("");
    EXPECT_EQ(o.status, 0) << o.message;
    EXPECT_EQ(dir.read("pelzak.ini"), before);
}

TEST_F(Playback, EndsAtThePlayersEsc) {
    // The player's own Esc, during the countdown: the playback stops there with status 0.
    const ReplayOutcome o = play("wait 1000\nkey Esc\n");
    EXPECT_EQ(o.status, 0) << o.message;
    EXPECT_TRUE(o.message.empty()) << o.message;
}

// Playback folders live in TMPDIR; a playback that was killed left its folder there, unlocked.
class PlaybackFolders : public Playback {
  protected:
    void SetUp() override {
        Playback::SetUp();
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr) saved_tmpdir_ = old;
        base_ = dir.path() + "/tmp";
        std::filesystem::create_directory(base_);
        ::setenv("TMPDIR", base_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_tmpdir_) {
            ::setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // A folder as a playback leaves it, last changed age_s ago.
    std::string folder(const std::string& name, int age_s) const {
        const std::string path = base_ + "/" + name;
        std::filesystem::create_directory(path);
        dir.write("tmp/" + name + "/pelzak.ini", "x");
        const auto when =
            std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age_s);
        std::filesystem::last_write_time(path, when);
        return path;
    }
    std::string base_;
    std::optional<std::string> saved_tmpdir_;
};

// The next playback removes what killed ones left; a folder that a playback holds, one too young
// to tell, and every other name stay. The playback removes its own folder at its end.
TEST_F(PlaybackFolders, AKilledPlaybacksFolderIsRemovedByTheNext) {
    const std::string killed = folder("pelzak-playback-kILLed", 600);
    const std::string held = folder("pelzak-playback-HELD00", 600);
    const std::string young = folder("pelzak-playback-Young0", 5);
    const std::string other = folder("pelzak-replay-Other0", 600);
    const int lock = ::open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    const ReplayOutcome o = play("");
    ::close(lock);
    EXPECT_EQ(o.status, 0) << o.message;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(base_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"pelzak-playback-HELD00", "pelzak-playback-Young0",
                                              "pelzak-replay-Other0"}));
}

}  // namespace
}  // namespace pelzak
