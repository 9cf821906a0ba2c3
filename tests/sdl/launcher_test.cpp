// The program around the game, started without a display as a player's shell would: its command
// line, the game folder it picks and sets up, and one game per folder. The window itself is not
// needed for any of this, so each run ends at the graphics error (status 1).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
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

// The player's language as the locale gives it; the program's own texts follow it.
void use_locale(const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", lang, 1);
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("HOME", (dir_.path() + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_.path() + "/data home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
        use_locale("en_GB.UTF-8");
    }

    std::string game(const std::string& name) const {
        return dir_.path() + "/data home/pelzak/" + name;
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

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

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
    EXPECT_NE(r.err.find("Cannot prepare the game folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(dir_.path() + "/a file/pelzak"), std::string::npos) << r.err;
}

struct CommandCase {
    const char* name;
    const char* arguments;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // all of standard error
};

void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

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
        CommandCase{"help", "--help", 0, "Usage: pelzak [OPTION]... [FILE]\n", ""},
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
        CommandCase{"two_files", "a.pzr b.pzr", 2, "",
                    "pelzak: unexpected argument 'b.pzr' (one replay at a time); try 'pelzak "
                    "--help'\n"},
        CommandCase{"file_beside_replay", "--replay a.pzr b.pzr", 2, "",
                    "pelzak: unexpected argument 'b.pzr' beside --replay; try 'pelzak --help'\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OpenedFileCase {
    const char* name;
    const char* bytes;  // the file's
    int status;         // without a display, either way
    const char* err;    // the start of standard error
};

void PrintTo(const OpenedFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Standard error without the clock's reading in a departure's "last call: 0.811 exit 2".
std::string without_times(const std::string& err) {
    return std::regex_replace(err, std::regex("last call: [0-9.]+"), "last call: T");
}

class OpenedFile : public Program, public ::testing::WithParamInterface<OpenedFileCase> {};

// A file opened from the desktop (pelzak FILE, from the desktop entry's Exec) plays as
// pelzak --replay FILE does: the same outcome, named from the start folder, and the player's
// own settings file untouched. Without a display a sound replay departs at the window, a damaged
// one is refused before it.
TEST_P(OpenedFile, PlaysAsTheReplayOptionDoes) {
    const OpenedFileCase& c = GetParam();
    dir_.write("run.pzr", c.bytes);
    const Outcome by_option = start("--replay run.pzr");
    const std::string settings = dir_.read("data home/pelzak/pelzak.ini");
    for (const char* form : {"run.pzr", "-f -- run.pzr", "\"$PWD/run.pzr\""}) {
        const Outcome opened = start(form);
        EXPECT_EQ(opened.status, c.status) << form;
        EXPECT_EQ(opened.out, by_option.out) << form;
        EXPECT_EQ(without_times(opened.err), without_times(by_option.err)) << form;
        EXPECT_EQ(opened.err.substr(0, std::string(c.err).size()), c.err) << form;
    }
    EXPECT_EQ(by_option.status, c.status);
    EXPECT_EQ(dir_.read("data home/pelzak/pelzak.ini"), settings);
    EXPECT_FALSE(dir_.exists("data home/pelzak/replays/last.pzr"));
}

INSTANTIATE_TEST_SUITE_P(
    Program, OpenedFile,
    ::testing::Values(
        OpenedFileCase{"recorded",
                       "pelzak-replay 1\nprogram pelzak 1.0\nmouse no\nsettings none\nend 0\n", 121,
                       "pelzak: the run departs from the replay"},
        OpenedFileCase{"damaged", "pelzak-replay 1\nmouse maybe\nend 0\n", 125, "pelzak: replay "},
        OpenedFileCase{"foreign", "[Desktop Entry]\n", 125, "pelzak: replay "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Program, HelpNamesTheGameFolderTheConfigAndTheWindowKeys) {
    const Outcome r = start("--data-dir /games/pelzak --help");
    EXPECT_EQ(r.status, 0);
    for (const char* part : {"/games/pelzak", "/config/pelzak/window.conf", "F11", "Alt+Enter",
                             "--no-pause-when-away", "--volume PERCENT", "--scale N"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

// A process of the test's that waits to be told to stop, and reports then whether SIGUSR1 came
// (its exit status: 0 it came, 1 it did not). It may first take the game folder's lock.
class Bystander {
  public:
    explicit Bystander(const std::string& lock_to_hold = "") {
        if (pipe(ready_) != 0 || pipe(stop_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            sigset_t raise;
            sigemptyset(&raise);
            sigaddset(&raise, SIGUSR1);
            sigprocmask(SIG_BLOCK, &raise, nullptr);
            if (!lock_to_hold.empty()) {
                const int fd = open(lock_to_hold.c_str(), O_RDONLY);
                if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(3);
            }
            char c = 0;
            if (write(ready_[1], &c, 1) != 1 || read(stop_[0], &c, 1) < 0) _exit(4);
            sigset_t pending;
            sigpending(&pending);
            _exit(sigismember(&pending, SIGUSR1) ? 0 : 1);
        }
        char c = 0;
        ready_now_ = read(ready_[0], &c, 1) == 1;
    }
    ~Bystander() {
        if (pid_ > 0 && !stopped_) stop();
        for (int fd : {ready_[0], ready_[1], stop_[0], stop_[1]})
            close(fd);
    }
    Bystander(const Bystander&) = delete;
    Bystander& operator=(const Bystander&) = delete;

    bool ready() const { return ready_now_; }
    pid_t pid() const { return pid_; }
    // Stops it; whether it was sent SIGUSR1 (nullopt: it failed on its own).
    std::optional<bool> stop() {
        stopped_ = true;
        const char c = 0;
        if (write(stop_[1], &c, 1) != 1) return std::nullopt;
        int status = 0;
        waitpid(pid_, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
        return WEXITSTATUS(status) == 0;
    }

  private:
    int ready_[2] = {-1, -1};
    int stop_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool ready_now_ = false;
    bool stopped_ = false;
};

// One game per folder: a second copy leaves the folder to the first, says so and asks the
// holder of the lock, as the kernel names it, to raise its window; a number written in the lock
// file is no holder (here another process of the same user, which must not be signalled). A lock
// left by a copy that ended (its file still there, its holder gone) does not count.
TEST_F(Program, SecondCopyIsRefusedAndOnlyTheLocksHolderIsAskedToRaiseItsWindow) {
    ASSERT_EQ(start().status, 1);  // the folder made, with its lock file
    const std::string lock = game("pelzak.lock");
    ASSERT_TRUE(dir_.exists("data home/pelzak/pelzak.lock"));

    Bystander decoy;
    ASSERT_TRUE(decoy.ready());
    dir_.write("data home/pelzak/pelzak.lock", std::to_string(decoy.pid()) + "\n");
    chmod(lock.c_str(), 0444);
    {
        Bystander first(lock);
        ASSERT_TRUE(first.ready());
        const Outcome second = start();
        EXPECT_EQ(second.status, 3);
        EXPECT_EQ(second.out, "");
        EXPECT_NE(second.err.find("The game is already running in this game folder"),
                  std::string::npos)
            << second.err;
        EXPECT_EQ(first.stop(), true);
    }
    // The holder gone, a number still in the file: the next start plays, and signals nobody.
    EXPECT_EQ(start().status, 1);
    EXPECT_EQ(decoy.stop(), false);
}

// A folder that takes no new file and holds no lock file (a read-only disk, another user's
// folder): every copy locks the folder itself, so the game runs, one copy at a time. Run as an
// ordinary user (root writes anywhere: the test then starts the program as nobody).
TEST_F(Program, FolderThatTakesNoLockFileIsLockedItself) {
    ASSERT_EQ(start().status, 1);
    std::filesystem::remove(game("pelzak.lock"));
    std::string as_user;
    if (geteuid() == 0) {
        as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        chmod(dir_.path().c_str(), 0755);
    }
    chmod(game("").c_str(), 0555);
    const std::string command = as_user + "'" + PELZAK_BINARY + "'";
    const Outcome alone = run(command, dir_);
    EXPECT_EQ(alone.status, 1) << alone.err;
    EXPECT_EQ(alone.out, graphics_error);
    EXPECT_FALSE(dir_.exists("data home/pelzak/pelzak.lock"));

    Bystander first(game(""));
    ASSERT_TRUE(first.ready());
    const Outcome second = run(command, dir_);
    EXPECT_EQ(second.status, 3) << second.err;
    first.stop();
}

struct LockCase {
    const char* name;
    std::function<void(const std::string& lock, const std::string& elsewhere)> make;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class BadLock : public Program, public ::testing::WithParamInterface<LockCase> {};

// A lock file that the program cannot hold as its own gives no run without a lock: the start
// says what is wrong, with the folder's status, and leaves what is there as it was.
TEST_P(BadLock, IsReportedAndNoGameRuns) {
    ASSERT_EQ(start().status, 1);
    std::filesystem::remove(game("pelzak.lock"));
    const std::string elsewhere = dir_.path() + "/elsewhere";
    GetParam().make(game("pelzak.lock"), elsewhere);
    const Outcome r = start();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");  // no graphics error: the game never started
    EXPECT_NE(r.err.find("Cannot lock the game folder"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("pelzak.lock"), std::string::npos) << r.err;
    EXPECT_FALSE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(game("pelzak.lock"))));
}

INSTANTIATE_TEST_SUITE_P(
    Program, BadLock,
    ::testing::Values(LockCase{"link_to_a_file",
                               [](const std::string& lock, const std::string& elsewhere) {
                                   std::filesystem::create_symlink(elsewhere, lock);
                                   close(open(elsewhere.c_str(), O_CREAT | O_WRONLY, 0644));
                               }},
                      LockCase{"dangling_link",
                               [](const std::string& lock, const std::string& elsewhere) {
                                   std::filesystem::create_symlink(elsewhere, lock);
                               }},
                      LockCase{"folder",
                               [](const std::string& lock, const std::string&) {
                                   std::filesystem::create_directory(lock);
                               }},
                      LockCase{"pipe", [](const std::string& lock,
                                          const std::string&) { mkfifo(lock.c_str(), 0644); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct OddFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const OddFile& c, std::ostream* os) {
    *os << c.name;
}

const OddFile odd_files[] = {
    {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
    {"pipe", [](const std::string& p) { mkfifo(p.c_str(), 0644); }},
    {"sparse_3_GiB",
     [](const std::string& p) {
         const int fd = open(p.c_str(), O_CREAT | O_WRONLY, 0644);
         if (ftruncate(fd, 3LL << 30) != 0) ADD_FAILURE() << "no sparse file";
         close(fd);
     }},
    {"link_to_dev_zero",
     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
};

class OddDriverFile : public Program, public ::testing::WithParamInterface<OddFile> {};

// The driver file is the program's own: anything else in its place is read no further than the
// check needs, and replaced with the program's copy where a file can take its place; a folder
// cannot, and the start says so. Nothing waits or fills the memory.
TEST_P(OddDriverFile, IsReplacedOrReportedWithoutWaiting) {
    ASSERT_EQ(start().status, 1);
    std::filesystem::remove(game("EGAVGA.BGI"));
    GetParam().make(game("EGAVGA.BGI"));
    const bool folder = std::filesystem::is_directory(game("EGAVGA.BGI"));
    const Outcome r = start();
    EXPECT_EQ(r.status, 1) << r.err;
    if (folder) {
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Cannot prepare the game folder"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("EGAVGA.BGI"), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.out, graphics_error);
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(game("EGAVGA.BGI"))));
        EXPECT_EQ(dir_.read("data home/pelzak/EGAVGA.BGI"), dir_.read(PELZAK_BGI_FILE));
    }
}

INSTANTIATE_TEST_SUITE_P(Program, OddDriverFile, ::testing::ValuesIn(odd_files),
                         [](const auto& info) { return std::string(info.param.name); });

class OddWindowConfig : public Program, public ::testing::WithParamInterface<OddFile> {};

// The window's config is read only where it is a small regular file: anything else gives the
// defaults at once (no window here: the start ends at the graphics error, as ever).
TEST_P(OddWindowConfig, GivesTheDefaultsWithoutWaiting) {
    std::filesystem::create_directories(dir_.path() + "/config/pelzak");
    GetParam().make(dir_.path() + "/config/pelzak/window.conf");
    const Outcome r = start();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, graphics_error);
}

INSTANTIATE_TEST_SUITE_P(Program, OddWindowConfig, ::testing::ValuesIn(odd_files),
                         [](const auto& info) { return std::string(info.param.name); });

// A process id that no process has: a child's, once it has ended and been waited for.
pid_t ended_process() {
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// What writers killed part of the way through left (the kept replays, the driver file, the
// window's config beside the file its link leads to) is swept at the next start; a running
// writer's file stays.
TEST_F(Program, StartSweepsTheTemporaryFilesOfWritersThatAreGone) {
    ASSERT_EQ(start().status, 1);
    std::filesystem::create_directories(game("replays"));
    std::filesystem::create_directories(dir_.path() + "/config/pelzak");
    std::filesystem::create_directories(dir_.path() + "/dotfiles");
    dir_.write("dotfiles/window.conf", "volume=70\n");
    std::filesystem::create_symlink(dir_.path() + "/dotfiles/window.conf",
                                    dir_.path() + "/config/pelzak/window.conf");
    const std::string gone = ".tmp-" + std::to_string(ended_process()) + "-0";
    const std::string running = ".tmp-" + std::to_string(getpid()) + "-0";
    const std::string left[] = {"data home/pelzak/replays/last.pzr",
                                "data home/pelzak/replays/best.pzr", "data home/pelzak/EGAVGA.BGI",
                                "dotfiles/window.conf"};
    for (const std::string& file : left) {
        dir_.write(file + gone, "cut short");
        dir_.write(file + running, "being written");
    }
    EXPECT_EQ(start().status, 1);
    for (const std::string& file : left) {
        EXPECT_FALSE(dir_.exists(file + gone)) << file;
        EXPECT_TRUE(dir_.exists(file + running)) << file;
    }
}

struct LanguageCase {
    const char* name;
    const char* lc_all;  // nullptr: unset
    const char* lang;
    const char* arguments;
    int status;
    const char* out;  // the start of standard output
    const char* err;  // the start of standard error
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnTexts : public Program, public ::testing::WithParamInterface<LanguageCase> {};

// The program's own texts are in the player's language: Polish where the locale is Polish, by
// the first of LC_ALL, LC_MESSAGES and LANG that is set, and English otherwise.
TEST_P(OwnTexts, AreInThePlayersLanguage) {
    const LanguageCase& c = GetParam();
    use_locale(c.lang);
    if (c.lc_all != nullptr) setenv("LC_ALL", c.lc_all, 1);
    dir_.write("a file", "");
    const Outcome r = start(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_EQ(r.err.substr(0, std::string(c.err).size()), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Program, OwnTexts,
    ::testing::Values(
        LanguageCase{"help_polish", nullptr, "pl_PL.UTF-8", "--help", 0,
                     "Użycie: pelzak [OPCJA]... [PLIK]\nPelzak, gra w węża, w oknie.\n", ""},
        LanguageCase{"help_english", nullptr, "en_US.UTF-8", "--help", 0,
                     "Usage: pelzak [OPTION]... [FILE]\nPelzak, the snake game, in a window.\n",
                     ""},
        LanguageCase{"bad_option_polish", nullptr, "pl_PL", "--skala 2", 2, "",
                     "pelzak: nieznana opcja '--skala'; zobacz 'pelzak --help'\n"},
        LanguageCase{"lc_all_wins", "C", "pl_PL.UTF-8", "--volume 101", 2, "",
                     "pelzak: invalid volume '101' (a whole number from 0 to 100); try "
                     "'pelzak --help'\n"},
        LanguageCase{"no_display_polish", nullptr, "pl_PL.UTF-8", "", 1, graphics_error.c_str(),
                     "pelzak: Nie można otworzyć okna gry: nie ma ekranu"},
        LanguageCase{"no_display_english", nullptr, "de_DE.UTF-8", "", 1, graphics_error.c_str(),
                     "pelzak: Cannot open the game's window: there is no display"},
        LanguageCase{"folder_polish", nullptr, "pl_PL.UTF-8", "-d 'a file/pelzak'", 1, "",
                     "pelzak: Nie można przygotować folderu gry:\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// cmake --install: the launcher as bin/pelzak and the program behind it, with copies of the
// default files, the desktop entry, the replay file type, the icons, the AppStream file and the
// manual pages; the installed command takes the program's options and sets up the game folder.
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
          "share/metainfo/org.example.Pelzak.metainfo.xml",
          "share/mime/packages/org.example.Pelzak.xml", "share/man/man6/pelzak.6",
          "share/man/pl/man6/pelzak.6", "share/icons/hicolor/16x16/apps/org.example.Pelzak.png",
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
