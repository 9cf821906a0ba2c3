// The program around the game, started without a display as a player's shell would: its command
// line, the game folder it picks and sets up, and one game per folder. The window itself is not
// needed for any of this, so each run ends at the graphics error (status 1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;

const std::string default_settings = test::settings_bytes("Tak", 5, 3, "", 0);
const std::string graphics_error = "BGI Error: Graphics not initialized (use InitGraph)\r\n";

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a command line in the current folder without a display.
Outcome run(const std::string& command, const GameDir& dir) {
    const int raw = std::system(
        ("env -u DISPLAY -u WAYLAND_DISPLAY " + command + " >out.txt 2>err.txt </dev/null")
            .c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.read("out.txt"),
                   dir.read("err.txt")};
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("HOME", (dir_.path() + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_.path() + "/data home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
    }

    Outcome start(const std::string& arguments = "") {
        return run(std::string("'") + PELZAK_BINARY + "' " + arguments, dir_);
    }

    GameDir dir_;
};

TEST_F(Program, FirstStartMakesTheGameFolderAndLaterStartsKeepThePlayersSettings) {
    const Outcome first = start();
    EXPECT_EQ(first.status, 1) << first.err;
    EXPECT_EQ(first.out, graphics_error);
    EXPECT_EQ(dir_.read("data home/pelzak/pelzak.ini"), default_settings);
    EXPECT_EQ(dir_.read("data home/pelzak/EGAVGA.BGI"), dir_.read(PELZAK_BGI_FILE));
    // The player is told why in words, naming what would give the program a display.
    EXPECT_NE(first.err.find("DISPLAY"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("WAYLAND_DISPLAY"), std::string::npos) << first.err;

    const std::string played = test::settings_bytes("Nie", 9, 1, "Ala", 120);
    dir_.write("data home/pelzak/pelzak.ini", played);
    dir_.write("data home/pelzak/EGAVGA.BGI", "an older driver\r\n");
    EXPECT_EQ(start().status, 1);
    EXPECT_EQ(dir_.read("data home/pelzak/pelzak.ini"), played);
    EXPECT_EQ(dir_.read("data home/pelzak/EGAVGA.BGI"), dir_.read(PELZAK_BGI_FILE));
}

struct FolderCase {
    const char* name;
    const char* xdg_data_home;  // nullptr: unset
    const char* arguments;
    const char* folder;  // where the settings file appears, from the test's folder
};

class GameFolder : public Program, public ::testing::WithParamInterface<FolderCase> {};

// The XDG base directory rules: a relative value is ignored like an unset one.
TEST_P(GameFolder, IsWhereTheRulesSay) {
    const FolderCase& c = GetParam();
    if (c.xdg_data_home == nullptr) {
        unsetenv("XDG_DATA_HOME");
    } else {
        setenv("XDG_DATA_HOME", c.xdg_data_home, 1);
    }
    EXPECT_EQ(start(c.arguments).status, 1);
    EXPECT_EQ(dir_.read(std::string(c.folder) + "/pelzak.ini"), default_settings) << c.folder;
    EXPECT_FALSE(dir_.exists("relative"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, GameFolder,
    ::testing::Values(FolderCase{"unset", nullptr, "", "home/.local/share/pelzak"},
                      FolderCase{"relative", "relative", "", "home/.local/share/pelzak"},
                      FolderCase{"data_dir", "relative", "--data-dir 'my game'", "my game"},
                      FolderCase{"data_dir_joined", nullptr, "-dother", "other"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder copied from a DOS disk keeps its own settings file, whatever the case of its name.
TEST_F(Program, SettingsFileInAnotherCaseIsTheOneKept) {
    const std::string played = test::settings_bytes("Nie", 2, 4, "Ola", 7);
    std::filesystem::create_directories(dir_.path() + "/data home/pelzak");
    dir_.write("data home/pelzak/PELZAK.INI", played);
    EXPECT_EQ(start().status, 1);
    EXPECT_EQ(dir_.read("data home/pelzak/PELZAK.INI"), played);
    EXPECT_FALSE(dir_.exists("data home/pelzak/pelzak.ini"));
}

TEST_F(Program, GameFolderThatCannotBeMadeIsNamed) {
    dir_.write("a file", "");
    const Outcome r = start("--data-dir '" + dir_.path() + "/a file/pelzak'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Nie można przygotować folderu gry"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir_.path() + "/a file/pelzak"), std::string::npos) << r.err;
}

struct CommandCase {
    const char* name;
    const char* arguments;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // all of standard error
};

class CommandLine : public Program, public ::testing::WithParamInterface<CommandCase> {};

// Answered at once, without a display and without making the game folder.
TEST_P(CommandLine, IsAnswered) {
    const CommandCase& c = GetParam();
    const Outcome r = start(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir_.exists("data home/pelzak"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, CommandLine,
    ::testing::Values(
        CommandCase{"help", "--help", 0, "Usage: pelzak [OPTION]...\n", ""},
        CommandCase{"version", "-V", 0, "pelzak 1.0\n", ""},
        CommandCase{"unknown", "--fulscreen", 2, "",
                    "pelzak: unrecognized option '--fulscreen'; try 'pelzak --help'\n"},
        CommandCase{"unknown_short", "-x", 2, "",
                    "pelzak: invalid option -- 'x'; try 'pelzak --help'\n"},
        CommandCase{
            "scale_out_of_range", "--scale 9", 2, "",
            "pelzak: invalid scale '9' (a whole number from 1 to 8); try 'pelzak --help'\n"},
        CommandCase{"volume_not_a_number", "--volume=loud", 2, "",
                    "pelzak: invalid volume 'loud' (a whole number from 0 to 100); try 'pelzak "
                    "--help'\n"},
        CommandCase{"value_missing", "--fullscreen --data-dir", 2, "",
                    "pelzak: option '--data-dir' requires an argument; try 'pelzak --help'\n"},
        CommandCase{"argument", "pelzak.ini", 2, "",
                    "pelzak: unexpected argument 'pelzak.ini'; try 'pelzak --help'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, HelpNamesTheGameFolderTheConfigAndTheWindowKeys) {
    const Outcome r = start("--data-dir /games/pelzak --help");
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"/games/pelzak", "/config/pelzak/window.conf", "F11", "Alt+Enter",
                             "--no-pause-when-away", "--volume PERCENT", "--scale N"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// One game per folder: a second copy leaves the folder to the first and says so; a lock left
// by a copy that ended (its file still there, its holder gone) does not count.
TEST_F(Program, SecondCopyIsRefusedAndAStaleLockIsNot) {
    ASSERT_EQ(start().status, 1);  // the folder made, with its lock file
    const std::string lock = dir_.path() + "/data home/pelzak/pelzak.lock";
    ASSERT_TRUE(dir_.exists("data home/pelzak/pelzak.lock"));

    int held[2];
    int stop[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(stop), 0);
    const pid_t first = fork();
    if (first == 0) {
        // The first copy, as far as the lock goes: holds it until told to stop.
        const int fd = open(lock.c_str(), O_RDWR);
        flock(fd, LOCK_EX);
        char c = 0;
        if (write(held[1], &c, 1) != 1 || read(stop[0], &c, 1) < 0) _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(held[0], &c, 1), 1);
    dir_.write("data home/pelzak/pelzak.ini", default_settings);
    const Outcome second = start();
    EXPECT_EQ(second.status, 3);
    EXPECT_EQ(second.out, "");
    EXPECT_NE(second.err.find("Gra już działa w tym folderze gry"), std::string::npos)
        << second.err;
    ASSERT_EQ(write(stop[1], &c, 1), 1);
    waitpid(first, nullptr, 0);
    for (int fd : {held[0], held[1], stop[0], stop[1]})
        close(fd);

    // The holder gone, its number still in the file: the next start plays.
    EXPECT_EQ(start().status, 1);
}

// cmake --install: the launcher as bin/pelzak and the program behind it, with copies of the
// default files, the desktop entry, the icons, the AppStream file and the manual page; the
// installed command takes the program's options and sets up the game folder.
TEST(Install, InstalledCommandSetsUpTheFolderAndRunsTheProgram) {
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
          "share/icons/hicolor/scalable/apps/org.example.Pelzak.svg"})
        EXPECT_TRUE(dir.exists(std::string("usr/") + file)) << file;
    EXPECT_EQ(dir.read("usr/share/pelzak/pelzak.ini"), default_settings);

    setenv("XDG_DATA_HOME", (dir.path() + "/home").c_str(), 1);
    const Outcome version = run("'" + prefix + "/bin/pelzak' --version", dir);
    EXPECT_EQ(version.out, "pelzak 1.0\n");
    const Outcome r = run("'" + prefix + "/bin/pelzak'", dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, graphics_error);
    EXPECT_EQ(dir.read("home/pelzak/pelzak.ini"), default_settings);
    EXPECT_EQ(dir.read("home/pelzak/EGAVGA.BGI"), dir.read("usr/share/pelzak/EGAVGA.BGI"));
}

}  // namespace
}  // namespace pelzak
