// The launcher and the installed game: the player's game folder made on the first start, the
// player's settings kept on every later one, and the program started in that folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string default_settings = test::settings_bytes("Tak", 5, 3, "", 0);

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs a command line in the current folder; standard output caught, standard error with it.
Outcome run(const std::string& command, const GameDir& dir) {
    const int raw = std::system((command + " >run.txt 2>&1 </dev/null").c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("run.txt")};
}

class Launcher : public ::testing::Test {
  protected:
    void SetUp() override {
        // A stand-in for the program: says where it was started and what it found there.
        dir_.write("program", "#!/bin/sh\npwd\nls\n");
        chmod((dir_.path() + "/program").c_str(), 0755);
        setenv("XDG_DATA_HOME", (dir_.path() + "/data home").c_str(), 1);
    }

    Outcome start(const std::string& driver = PELZAK_BGI_FILE) {
        return run(std::string("'") + PELZAK_LAUNCHER + "' --program ./program --driver '" +
                       driver + "' --settings '" + PELZAK_DEFAULT_SETTINGS + "'",
                   dir_);
    }

    std::string game_file(const std::string& name) { return dir_.read("data home/pelzak/" + name); }

    GameDir dir_;
};

TEST_F(Launcher, FirstStartMakesTheGameFolderAndStartsTheProgramThere) {
    const Outcome r = start();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, dir_.path() + "/data home/pelzak\nEGAVGA.BGI\npelzak.ini\n");
    EXPECT_EQ(game_file("pelzak.ini"), default_settings);  // the nine lines save_settings writes
    EXPECT_EQ(game_file("EGAVGA.BGI"), dir_.read(PELZAK_BGI_FILE));
}

TEST_F(Launcher, LaterStartsKeepThePlayersSettingsAndRefreshTheDriver) {
    ASSERT_EQ(start().status, 0);
    const std::string played = test::settings_bytes("Nie", 9, 1, "Ala", 120);
    dir_.write("data home/pelzak/pelzak.ini", played);
    dir_.write("newer.bgi", "Pelzak BGI driver EGAVGA\r\nversion 2\r\n");
    const Outcome r = start(dir_.path() + "/newer.bgi");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(game_file("pelzak.ini"), played);
    EXPECT_EQ(game_file("EGAVGA.BGI"), dir_.read("newer.bgi"));
}

TEST_F(Launcher, WithoutXdgDataHomeTheFolderIsInTheHomeFolder) {
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", dir_.path().c_str(), 1);
    const Outcome r = start();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(dir_.read(".local/share/pelzak/pelzak.ini"), default_settings);
}

TEST_F(Launcher, MissingFileSaysWhichAndStartsNothing) {
    const Outcome r = start(dir_.path() + "/no-such.bgi");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("no-such.bgi"), std::string::npos) << r.out;
    EXPECT_FALSE(dir_.exists("data home/pelzak/pelzak.ini"));
}

// cmake --install: the launcher as bin/pelzak, the program, its default files, the desktop
// entry, the icons, the AppStream file and the manual page; the installed launcher finds the
// program and the default files and sets up the game folder the same way.
TEST(Install, InstalledLauncherSetsUpTheFolderAndRunsTheProgram) {
    GameDir dir;
    const std::string prefix = dir.path() + "/usr";
    const Outcome installed = run(std::string("'") + PELZAK_CMAKE + "' --install '" +
                                      PELZAK_BUILD_DIR + "' --prefix '" + prefix + "'",
                                  dir);
    ASSERT_EQ(installed.status, 0) << installed.out;
    for (const char* file :
         {"bin/pelzak", "libexec/pelzak/pelzak", "share/pelzak/EGAVGA.BGI",
          "share/pelzak/pelzak.ini", "share/applications/org.example.Pelzak.desktop",
          "share/metainfo/org.example.Pelzak.metainfo.xml", "share/man/man6/pelzak.6",
          "share/icons/hicolor/16x16/apps/org.example.Pelzak.png",
          "share/icons/hicolor/256x256/apps/org.example.Pelzak.png",
          "share/icons/hicolor/scalable/apps/org.example.Pelzak.svg"}) {
        EXPECT_TRUE(dir.exists(std::string("usr/") + file)) << file;
    }
    EXPECT_EQ(dir.read("usr/share/pelzak/pelzak.ini"), default_settings);

    // No display here: the program runs, finds its files, and stops with the graphics error.
    setenv("XDG_DATA_HOME", (dir.path() + "/home").c_str(), 1);
    const Outcome r = run("env -u DISPLAY -u WAYLAND_DISPLAY '" + prefix + "/bin/pelzak'", dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
    EXPECT_EQ(dir.read("home/pelzak/pelzak.ini"), default_settings);
    EXPECT_TRUE(dir.exists("home/pelzak/EGAVGA.BGI"));
}

// The program alone, as on DOS: only the current folder, and no settings file is error 002.
TEST(ProgramAlone, WithoutSettingsFileRuntimeError002) {
    GameDir dir;
    const Outcome r =
        run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + PELZAK_BINARY + "'", dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.substr(0, 20), "Runtime error 002 at") << r.out;
    EXPECT_FALSE(dir.exists("pelzak.ini"));
}

}  // namespace
}  // namespace pelzak
