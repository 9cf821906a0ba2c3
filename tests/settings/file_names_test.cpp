// File names in any case, as on DOS: a folder copied from a DOS disk holds "PELZAK.INI" or
// "egavga.bgi", and the program finds them, reads them and writes back under the name found.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "os/dos_names.h"
#include "settings_runs.h"
#include "support/game_dir.h"
#include "support/sim_run.h"

namespace pelzak {
namespace {

namespace fs = std::filesystem;
using test::error_report;
using test::GameDir;
using test::load_here;
using test::save_here;
using test::settings_bytes;
using test::Stored;

std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct Folder {
    const char* name;
    std::vector<std::string> settings_files;  // each holds its own level: 1, 2, ...
    const char* read;                         // the file loaded; nullptr: none (error 2)
    const char* written;                      // the file a save replaces or makes
};

void PrintTo(const Folder& f, std::ostream* out) {
    *out << f.name;
}

class FileNames : public ::testing::TestWithParam<Folder> {};

// What a start reads, and where the next save writes; every other file stays as it was, and no
// second settings file appears.
TEST_P(FileNames, ReadAndWriteBackTheNameTheFolderHolds) {
    const Folder& f = GetParam();
    GameDir dir;
    std::map<std::string, std::string> before;
    std::map<std::string, int> level_of;
    for (const std::string& name : f.settings_files) {
        level_of[name] = static_cast<int>(level_of.size()) + 1;
        before[name] = settings_bytes("Tak", level_of[name], 3, "Ala", 9);
        dir.write(name, before[name]);
    }
    const std::set<std::string> names_before = names_in(dir.path());

    const auto load = load_here();
    if (f.read == nullptr) {
        EXPECT_EQ(load.run.status, 2);
        EXPECT_EQ(load.run.text, error_report(2, io_site::open));
    } else {
        EXPECT_EQ(load.run.status, 0) << load.run.text;
        EXPECT_EQ(load.loaded, (Stored{"Tak", level_of[f.read], 3, "Ala", 9}));
    }

    ASSERT_EQ(save_here({"Nie", 7, 2, "Ola", 120}).status, 0);
    std::set<std::string> names_after = names_before;
    names_after.insert(f.written);
    EXPECT_EQ(names_in(dir.path()), names_after);
    EXPECT_EQ(dir.read(f.written), settings_bytes("Nie", 7, 2, "Ola", 120));
    for (const auto& [name, bytes] : before) {
        if (name != f.written) {
            EXPECT_EQ(dir.read(name), bytes) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FileNames,
    ::testing::Values(
        Folder{"upper_case", {"PELZAK.INI"}, "PELZAK.INI", "PELZAK.INI"},
        Folder{"mixed_case", {"Pelzak.Ini"}, "Pelzak.Ini", "Pelzak.Ini"},
        Folder{"exact_name_beside_upper_case",
               {"PELZAK.INI", "pelzak.ini"},
               "pelzak.ini",
               "pelzak.ini"},
        // Without the exact name, the first in byte order: capitals sort before small letters.
        Folder{"two_others_first_in_byte_order",
               {"pelzak.iNI", "Pelzak.ini", "PELZAK.ini"},
               "PELZAK.ini",
               "PELZAK.ini"},
        Folder{"none", {}, nullptr, "pelzak.ini"},
        // Only ASCII letters fold, and the whole name must match.
        Folder{"near_names_only",
               {"pelzak.ini ", "pelzak.in", "p\xC3\xA9lzak.ini"},
               nullptr,
               "pelzak.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link found under another case is followed as the exact name would be: the file it points
// at is replaced, the link stays.
TEST(FileNames, ALinkFoundInAnotherCaseIsFollowed) {
    GameDir dir;
    dir.write("real.ini", settings_bytes("Tak", 4, 3, "Ala", 9));
    fs::create_symlink("real.ini", "PELZAK.INI");
    EXPECT_EQ(load_here().loaded.level, 4);
    ASSERT_EQ(save_here({"Nie", 7, 2, "Ola", 120}).status, 0);
    EXPECT_TRUE(fs::is_symlink("PELZAK.INI"));
    EXPECT_EQ(dir.read("real.ini"), settings_bytes("Nie", 7, 2, "Ola", 120));
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"EGAVGA.BGI", "PELZAK.INI", "real.ini"}));
}

TEST(FileNames, ExistingPathLooksUpTheLastPartInItsFolder) {
    GameDir dir;
    fs::create_directory("Sub");
    dir.write("Sub/PELZAK.INI", "");
    EXPECT_EQ(existing_path("Sub/pelzak.ini"), "Sub/PELZAK.INI");
    EXPECT_EQ(existing_path(dir.path() + "/Sub/pelzak.ini"), dir.path() + "/Sub/PELZAK.INI");
    EXPECT_EQ(existing_path("sub/pelzak.ini"), "sub/pelzak.ini");  // folders are not looked up
    EXPECT_EQ(existing_path("egavga.bgi"), "EGAVGA.BGI");
    EXPECT_EQ(existing_name(dir.path(), "missing.ini"), "missing.ini");
    EXPECT_EQ(existing_name(dir.path() + "/none", "pelzak.ini"), "pelzak.ini");
}

// The driver file in any case starts the graphics; one that is no regular file (a pipe that
// nobody writes) is the graphics error at once, after the settings are read.
TEST(DriverFileName, AnyCaseStartsTheGraphicsAndAPipeIsTheGraphicsError) {
    for (const char* name : {"egavga.bgi", "EgaVga.Bgi"}) {
        SCOPED_TRACE(name);
        GameDir dir(false);
        fs::copy_file(PELZAK_BGI_FILE, name);
        dir.write_settings("Tak", 5, 3, "Ala", 120);
        const auto run = sim::run_sim("key Esc\n");
        EXPECT_EQ(run.status, 0) << run.text;
        EXPECT_EQ(run.text, "");
    }
    GameDir dir(false);
    ASSERT_EQ(mkfifo("EGAVGA.BGI", 0644), 0);
    dir.write_settings("Tak", 5, 3, "Ala", 120);
    const auto run = sim::run_sim("key Esc\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.text, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

}  // namespace
}  // namespace pelzak
