// The settings file survives what the player cannot control: a folder that takes no new file, a
// full disk, and the program killed in the middle of a save.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "settings_runs.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

namespace fs = std::filesystem;
using test::GameDir;
using test::save_here;
using test::settings_bytes;
using test::Stored;

const std::string previous_file = settings_bytes("Nie", 2, 9, "Ola", 77);
constexpr uid_t nobody = 65534;

// Runs work in a child process and returns what it reported (empty when it died).
std::string in_child(const std::function<std::string()>& work) {
    int channel[2];
    if (pipe(channel) != 0) return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(channel[0]);
        const std::string report = work();
        if (write(channel[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    waitpid(pid, nullptr, 0);
    return report;
}

std::string status_of_save_as_nobody() {
    return in_child([] {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) return std::string("setuid failed");
        return "status " + std::to_string(save_here({"Tak", 5, 3, "Ala", 120}).status);
    });
}

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

ino_t inode_of(const char* path) {
    struct stat st {};
    stat(path, &st);
    return st.st_ino;
}

// Tests and CI run as root, whom no folder refuses: the saves here run as another user.
TEST(SaveAsAnotherUser, FolderWithoutRoomForAFileIsAccessDeniedAndTheFileStaysByteForByte) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    GameDir dir;
    fs::permissions(dir.path(), fs::perms(0755));  // nobody may make no file here
    dir.write("pelzak.ini", previous_file);
    ASSERT_EQ(chown("pelzak.ini", nobody, nobody), 0);  // but may write this one
    const ino_t before = inode_of("pelzak.ini");

    EXPECT_EQ(status_of_save_as_nobody(), "status 5");
    EXPECT_EQ(dir.read("pelzak.ini"), previous_file);
    EXPECT_EQ(inode_of("pelzak.ini"), before);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"EGAVGA.BGI", "pelzak.ini"}));

    // Without the file, the same.
    fs::remove("pelzak.ini");
    EXPECT_EQ(status_of_save_as_nobody(), "status 5");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"EGAVGA.BGI"});
}

TEST(SaveAsAnotherUser, FileThatTheUserMayNotWriteStaysEvenInAnOpenFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    GameDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    dir.write("pelzak.ini", previous_file);
    fs::permissions("pelzak.ini", fs::perms(0644));  // root's file

    EXPECT_EQ(status_of_save_as_nobody(), "status 5");
    EXPECT_EQ(dir.read("pelzak.ini"), previous_file);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"EGAVGA.BGI", "pelzak.ini"}));
}

// A real full disk: a 64 KiB file system, private to a child process, filled up.
TEST(SaveOnAFullDisk, IsError101AndKeepsThePreviousFile) {
    GameDir dir;
    const std::string folder = dir.path();
    const std::string report = in_child([&folder] {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0 ||
            chdir(folder.c_str()) != 0) {
            return std::string("skip: cannot mount a file system here");
        }
        {
            std::ofstream out("pelzak.ini", std::ios::binary);
            out << previous_file;
        }
        {
            std::ofstream filler("filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size()))
                filler.flush();
        }
        const auto run = save_here({"Tak", 5, 3, "Ala", 120});
        std::ifstream in("pelzak.ini", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::string names;
        for (const auto& name : names_in("."))
            names += name + " ";
        return run.text + "same " + std::to_string(bytes == previous_file) + " names " + names;
    });
    if (report.starts_with("skip:")) GTEST_SKIP() << report;
    EXPECT_EQ(report, test::error_report(101, io_site::sound_header_write) +
                          "same 1 names filler pelzak.ini ");
}

// The values of the i-th save of the loop below: files of different lengths, so that a partial
// one is told from a whole one.
Stored values_of_save(int i) {
    const int k = i % 7;
    return Stored{k % 2 ? "Tak" : "Nie", k + 1, 10 - k, std::string(k * 30, char('a' + k)),
                  k * 1000};
}

std::string bytes_of(const Stored& s) {
    return settings_bytes(s.soundText, s.level, s.countdown, s.bestName, s.bestScore);
}

TEST(SaveKilled, AKillDuringSavesLeavesAWholeFileEveryTime) {
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    fs::permissions("pelzak.ini", fs::perms(0640));
    std::set<std::string> whole_files{previous_file};
    for (int i = 0; i < 7; ++i)
        whole_files.insert(bytes_of(values_of_save(i)));

    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    for (int round = 0; round < 40; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(started[0]);
            test::run_with("", [&started] {
                for (int i = 0;; ++i) {
                    const Stored s = values_of_save(i);
                    settings.soundText = s.soundText;
                    settings.level = static_cast<std::int16_t>(s.level);
                    settings.countdown = static_cast<std::int16_t>(s.countdown);
                    settings.bestName = s.bestName;
                    settings.bestScore = static_cast<std::int16_t>(s.bestScore);
                    save_settings();
                    if (i == 0 && write(started[1], "s", 1) != 1) _exit(3);
                }
            });
            _exit(4);  // a save failed
        }
        close(started[1]);
        char byte;
        const bool saved_once = read(started[0], &byte, 1) == 1;
        close(started[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(saved_once) << "the saving child ended early, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

        const std::string bytes = dir.read("pelzak.ini");
        ASSERT_TRUE(whole_files.count(bytes))
            << "round " << round << ": " << bytes.size() << " bytes:\n"
            << bytes;
        ASSERT_EQ(fs::status("pelzak.ini").permissions(), fs::perms(0640));
    }
    // A kill can leave the temporary file it was writing, and nothing else; the next start
    // removes them all, since their writers are gone.
    for (const auto& name : names_in(dir.path())) {
        if (name == "EGAVGA.BGI" || name == "pelzak.ini") continue;
        EXPECT_TRUE(name.starts_with("pelzak.ini.tmp-")) << name;
    }
    EXPECT_EQ(test::load_here().run.status, 0);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"EGAVGA.BGI", "pelzak.ini"}));
}

// A process id that no process has: a child's, once it has ended and been waited for.
pid_t ended_process() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// The start removes what a writer that is gone left behind, and nothing else: not a running
// writer's file (another game in the same folder saving right now), nor a name that only looks
// like a leftover.
TEST(Leftovers, AStartRemovesOnlyTheTemporaryFilesOfWritersThatAreGone) {
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    const std::string gone = std::to_string(ended_process());
    const std::string running = std::to_string(getpid());
    const std::set<std::string> removed{"pelzak.ini.tmp-" + gone + "-0",
                                        "pelzak.ini.tmp-" + gone + "-17"};
    const std::set<std::string> kept{
        "pelzak.ini.tmp-" + running + "-0",  // a running writer's
        "pelzak.ini.tmp-1-0",                // init's: running, whoever it is
        "pelzak.ini.tmp-" + gone,            // not the pattern
        "pelzak.ini.tmp-" + gone + "-",
        "pelzak.ini.tmp-" + gone + "-0.bak",
        "pelzak.ini.tmp--" + gone + "-0",
        "pelzak.ini.tmp-0-0",
        "pelzak.ini.tmp-99999999999999999999-0",
        "other.ini.tmp-" + gone + "-0",
        "pelzak.ini.new",
    };
    for (const auto& name : removed)
        dir.write(name, "x");
    for (const auto& name : kept)
        dir.write(name, "x");
    fs::create_directory("pelzak.ini.tmp-" + gone + "-1");  // a folder is never removed

    const auto load = test::load_here();
    EXPECT_EQ(load.run.status, 0) << load.run.text;
    std::set<std::string> expected = kept;
    expected.insert({"EGAVGA.BGI", "pelzak.ini", "pelzak.ini.tmp-" + gone + "-1"});
    EXPECT_EQ(names_in(dir.path()), expected);
    EXPECT_EQ(dir.read("pelzak.ini"), previous_file);
}

}  // namespace
}  // namespace pelzak
