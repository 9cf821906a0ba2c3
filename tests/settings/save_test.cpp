/*
 * Saves through save_here() into a GameDir and checks the exit status, the error report, the bytes
 * of the file, its permission bits and the names left in the folder. A save finishes a temporary
 * file and renames it over the old one, so a refused or failed save has to leave the previous file
 * and no extra name behind. The round trip feeds the saved file to load_here(), and the WriteFault
 * table makes one chosen system call fail per case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "pc/dos_file.h"
#include "settings/io_sites.h"
#include "settings_runs.h"
#include "support/game_dir.h"
#include "support/os_call_faults.h"

namespace pelzak {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::error_report;
using test::GameDir;
using test::load_here;
using test::save_here;
using test::Stored;

// 86 bytes, longer than the files saved over it here, and ending in a line that no save writes:
// old bytes left at the end would show.
const std::string previous_file =
    "[Dzwiek]\r\nNie\r\n[Poziom]\r\n2\r\n[Odliczanie]\r\n9\r\n[Najlepszy]\r\nOla\r\n77\r\n"
    "a line of its own\r\n";

// A set, because directory_iterator gives no fixed order. Subfolders are listed but not entered,
// which is why the link test asks for keep by itself.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// EGAVGA.BGI is in the folder from the start; a temporary file left by a save would be a third
// name.
const std::set<std::string> only_the_game_files{"EGAVGA.BGI", "pelzak.ini"};

fs::perms permissions_of(const fs::path& path) {
    return fs::status(path).permissions();
}

TEST(SaveBytes, WritesTheNineLinesOfTheExampleByteForByte) {
    GameDir dir;
    const auto run = save_here({"Tak", 5, 3, "Ala", 120});
    EXPECT_EQ(run.status, 0) << run.text;
    // Spelled as bytes and not through test::settings_bytes, so that a mistake in that helper
    // cannot hide a changed format.
    const std::string expected =
        "\x5B\x44\x7A\x77\x69\x65\x6B\x5D\x0D\x0A"
        "\x54\x61\x6B\x0D\x0A"
        "\x5B\x50\x6F\x7A\x69\x6F\x6D\x5D\x0D\x0A"
        "\x35\x0D\x0A"
        "\x5B\x4F\x64\x6C\x69\x63\x7A\x61\x6E\x69\x65\x5D\x0D\x0A"
        "\x33\x0D\x0A"
        "\x5B\x4E\x61\x6A\x6C\x65\x70\x73\x7A\x79\x5D\x0D\x0A"
        "\x41\x6C\x61\x0D\x0A"
        "\x31\x32\x30\x0D\x0A";
    ASSERT_EQ(expected.size(), 68u);
    EXPECT_EQ(dir.read("pelzak.ini"), expected);
    EXPECT_EQ(names_in(dir.path()), only_the_game_files);
}

TEST(SaveBytes, NegativeNumbersAndEmptyTextsReplaceALongerFileWhole) {
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    // An empty text still gets its line, so the nine lines keep their places. The new file has 66
    // bytes; written over the old 86 in place, it would leave 20 old ones behind.
    const auto run = save_here({"", -3, -32768, "", 0});
    EXPECT_EQ(run.status, 0) << run.text;
    EXPECT_EQ(
        dir.read("pelzak.ini"),
        "[Dzwiek]\r\n\r\n[Poziom]\r\n-3\r\n[Odliczanie]\r\n-32768\r\n[Najlepszy]\r\n\r\n0\r\n");
}

class RoundTrip : public ::testing::TestWithParam<Stored> {};

TEST_P(RoundTrip, SaveThenLoadGivesTheSameFiveValues) {
    GameDir dir;
    const auto save = save_here(GetParam());
    ASSERT_EQ(save.status, 0) << save.text;
    const auto load = load_here();
    ASSERT_EQ(load.run.status, 0) << load.run.text;
    EXPECT_EQ(load.loaded, GetParam());
}

// 255 bytes are the most a text keeps at a load, and a CR or a byte 26 would end it early, so
// texts beyond these bounds could not come back equal. The numbers include both ends of the 16-bit
// range.
INSTANTIATE_TEST_SUITE_P(
    Values, RoundTrip,
    ::testing::Values(Stored{"Tak", 5, 3, "Ala", 120}, Stored{"", -3, -32768, "", 32767},
                      Stored{"Nie", 0, 10, "  Zbyszek \xA2\x88 ", -1},
                      Stored{std::string(255, '\xFF'), 99, -1, "\n\t\0\x7F"s, 1},
                      Stored{"tak", 1, 1, std::string(255, 'z'), -32767}));

TEST(SaveTarget, KeepsThePermissionBitsAndAFreshFileFollowsTheUmask) {
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    // Not the 0644 that a fresh file gets under the umask 022 below, so the two halves of the test
    // expect different bits.
    fs::permissions("pelzak.ini", fs::perms(0640));
    ASSERT_EQ(save_here({"Tak", 5, 3, "Ala", 120}).status, 0);
    EXPECT_EQ(permissions_of("pelzak.ini"), fs::perms(0640));

    fs::remove("pelzak.ini");
    const mode_t mask = umask(022);
    ASSERT_EQ(save_here({"Tak", 5, 3, "Ala", 120}).status, 0);
    umask(mask);
    EXPECT_EQ(permissions_of("pelzak.ini"), fs::perms(0644));
}

TEST(SaveTarget, ThroughASymbolicLinkTheFileItPointsAtIsReplaced) {
    GameDir dir;
    fs::create_directory("keep");
    dir.write("keep/real.ini", previous_file);
    fs::create_symlink("keep/real.ini", "pelzak.ini");
    ASSERT_EQ(save_here({"Tak", 5, 3, "Ala", 120}).status, 0);
    // is_symlink looks at the link itself: a rename onto pelzak.ini would have put a regular file
    // in its place.
    EXPECT_TRUE(fs::is_symlink("pelzak.ini"));
    EXPECT_EQ(dir.read("keep/real.ini"), test::settings_bytes("Tak", 5, 3, "Ala", 120));
    EXPECT_EQ(names_in(dir.path() + "/keep"), std::set<std::string>{"real.ini"});

    // A link that points at nothing yet makes the file it names.
    fs::remove("keep/real.ini");
    ASSERT_EQ(save_here({"Nie", 1, 2, "", 0}).status, 0);
    EXPECT_EQ(dir.read("keep/real.ini"), test::settings_bytes("Nie", 1, 2, "", 0));
}

TEST(SaveTarget, ReadOnlyFileIsAccessDeniedAndStays) {
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    fs::permissions("pelzak.ini", fs::perms(0444));  // the owner may not write, even as root
    const auto run = save_here({"Tak", 5, 3, "Ala", 120});
    EXPECT_EQ(run.status, 5);
    // The site is create, so the refusal has to come before the first line is written.
    EXPECT_EQ(run.text, error_report(5, io_site::create));
    EXPECT_EQ(dir.read("pelzak.ini"), previous_file);
    EXPECT_EQ(permissions_of("pelzak.ini"), fs::perms(0444));
    EXPECT_EQ(names_in(dir.path()), only_the_game_files);
}

// Only a regular file is replaced: whatever else has the name is access denied at once, and
// stays what it was (a pipe without a reader would have held the save up for good).
TEST(SaveTarget, AnythingButARegularFileIsAccessDeniedAtOnce) {
    struct Target {
        const char* name;
        void (*make)();
        // These checks follow links, so for the two links they look at the device behind them; a
        // link replaced by a regular file gives false.
        bool (*still_there)();
    };
    const Target targets[] = {
        {"a folder", [] { fs::create_directory("pelzak.ini"); },
         [] { return fs::is_directory("pelzak.ini"); }},
        {"a pipe", [] { ASSERT_EQ(mkfifo("pelzak.ini", 0644), 0); },
         [] { return fs::is_fifo("pelzak.ini"); }},
        {"a link to /dev/full", [] { fs::create_symlink("/dev/full", "pelzak.ini"); },
         [] { return fs::is_character_file("pelzak.ini"); }},
        {"a link to /dev/null", [] { fs::create_symlink("/dev/null", "pelzak.ini"); },
         [] { return fs::is_character_file("pelzak.ini"); }},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        GameDir dir;
        target.make();
        const auto run = save_here({"Tak", 5, 3, "Ala", 120});
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.text, error_report(5, io_site::create));
        EXPECT_TRUE(target.still_there());
        EXPECT_EQ(names_in(dir.path()), only_the_game_files);
    }
}

// Each line of the file is one write call, so skip picks the line: 4 lets four writes pass and
// fails the fifth, the [Odliczanie] header.
struct WriteFault {
    const char* name;
    OsCall call;
    int skip;
    int os_error;  // 0: a write that moves no bytes
    int error;
    std::uint16_t site;
};

void PrintTo(const WriteFault& f, std::ostream* out) {
    *out << f.name;
}

class SaveFaults : public ::testing::TestWithParam<WriteFault> {};

// Whatever step fails, the previous file stays byte for byte and nothing else is left behind.
TEST_P(SaveFaults, LeaveThePreviousFileAsItWas) {
    const WriteFault& f = GetParam();
    GameDir dir;
    dir.write("pelzak.ini", previous_file);
    fs::permissions("pelzak.ini", fs::perms(0600));
    sim::SimRun run;
    {
        // The failure ends with this block, so the reads and listings below run on working calls.
        OsCallFailure failure(f.call, f.skip, f.os_error);
        run = save_here({"Tak", 5, 3, "Ala", 120});
    }
    EXPECT_EQ(run.status, f.error);
    EXPECT_EQ(run.text, error_report(f.error, f.site));
    EXPECT_EQ(dir.read("pelzak.ini"), previous_file);
    EXPECT_EQ(permissions_of("pelzak.ini"), fs::perms(0600));
    EXPECT_EQ(names_in(dir.path()), only_the_game_files);
}

// A full disk gives 101 at the open, a write, the sync or the close, and a write that moves no
// bytes counts as one; EIO gives 160. Sync, close and rename share the site close_after_writing.
// When the rename fails, the new file is already complete, yet the old one must still be in place
// and the temporary one gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFaults,
    ::testing::Values(
        WriteFault{"no_room_for_a_new_file", OsCall::open, 0, ENOSPC, 101, io_site::create},
        WriteFault{"write_protected", OsCall::open, 0, EROFS, 150, io_site::create},
        WriteFault{"too_many_open_files", OsCall::open, 0, EMFILE, 4, io_site::create},
        WriteFault{"disk_full_at_the_first_line", OsCall::write, 0, ENOSPC, 101,
                   io_site::sound_header_write},
        WriteFault{"short_write_at_the_fifth_line", OsCall::write, 4, 0, 101,
                   io_site::countdown_header_write},
        WriteFault{"quota_at_the_last_line", OsCall::write, 8, EDQUOT, 101,
                   io_site::best_score_write},
        WriteFault{"device_fault_at_the_name", OsCall::write, 7, EIO, 160,
                   io_site::best_name_write},
        WriteFault{"sync_fails", OsCall::fsync, 0, EIO, 160, io_site::close_after_writing},
        WriteFault{"sync_finds_the_disk_full", OsCall::fsync, 0, ENOSPC, 101,
                   io_site::close_after_writing},
        WriteFault{"close_finds_the_disk_full", OsCall::close, 0, ENOSPC, 101,
                   io_site::close_after_writing},
        WriteFault{"rename_fails", OsCall::rename, 0, EIO, 160, io_site::close_after_writing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak
