// Files read and written whole: only a small regular file is read, whatever lies under the name;
// a write cut short leaves a temporary file that the sweep recognises once its writer is gone.
#include "os/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "os/folder_entries.h"
#include "os/temporary_files.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

namespace fs = std::filesystem;

struct ReadCase {
    const char* name;
    std::function<void()> make;  // makes "file" in the current folder
    std::optional<std::string> bytes;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Writes a file in the current folder.
void put(const char* name, const char* bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

void write(const char* bytes) {
    put("file", bytes);
}

class SmallFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SmallFile, IsReadOnlyWhereItIsARegularFileWithinTheBound) {
    test::GameDir dir(false);
    GetParam().make();
    EXPECT_EQ(read_small_file("file", 8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    WholeFile, SmallFile,
    ::testing::Values(ReadCase{"at_the_bound", [] { write("12345678"); }, "12345678"},
                      ReadCase{"empty", [] { write(""); }, ""},
                      ReadCase{"one_past_the_bound", [] { write("123456789"); }, std::nullopt},
                      ReadCase{"missing", [] {}, std::nullopt},
                      ReadCase{"folder", [] { fs::create_directory("file"); }, std::nullopt},
                      ReadCase{"pipe", [] { mkfifo("file", 0644); }, std::nullopt},
                      ReadCase{"link_to_a_file",
                               [] {
                                   put("other", "abc");
                                   fs::create_symlink("other", "file");
                               },
                               "abc"},
                      ReadCase{"link_to_dev_zero", [] { fs::create_symlink("/dev/zero", "file"); },
                               std::nullopt},
                      ReadCase{"sparse_3_GiB",
                               [] {
                                   const int fd = open("file", O_CREAT | O_WRONLY, 0644);
                                   EXPECT_EQ(ftruncate(fd, 3LL << 30), 0);
                                   close(fd);
                               },
                               std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A writer killed between its temporary file and the rename (here: one that ends there) leaves
// a file that the sweep takes for its own once the writer is gone, and nothing else is touched.
TEST(WholeFile, WhatAWriterCutShortLeavesIsSweptOnceItIsGone) {
    test::GameDir dir(false);
    fs::create_directory("replays");
    put("replays/last.pzr", "kept");
    const pid_t writer = fork();
    if (writer == 0) _exit(write_temporary("replays/last.pzr", "cut short").empty() ? 1 : 0);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string mine = write_temporary("replays/last.pzr", "in progress");
    ASSERT_FALSE(mine.empty());
    ASSERT_EQ(folder_entries("replays").size(), 5U);  // ".", "..", the file, two leftovers

    remove_abandoned_temporaries("replays/last.pzr");
    const std::vector<std::string> names = folder_entries("replays");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{".", "..", "last.pzr", fs::path(mine).filename()}));
    EXPECT_EQ(dir.read("replays/last.pzr"), "kept");
}

// A replaced file holds the new bytes; a link in its place is replaced, not followed, unless the
// caller asks for the file it leads to.
TEST(WholeFile, ReplacesTheNameOrWhatItsLinkLeadsTo) {
    test::GameDir dir(false);
    put("target", "old");
    fs::create_symlink("target", "link");
    EXPECT_EQ(replace_file_through_links("link", "through"), "");
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(dir.read("target"), "through");
    EXPECT_EQ(replace_file("link", "over"), "");
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(dir.read("link"), "over");
    EXPECT_EQ(dir.read("target"), "through");

    fs::create_symlink("loop", "loop");
    EXPECT_NE(replace_file_through_links("loop", "x"), "");
    fs::create_directory("folder");
    EXPECT_NE(replace_file_through_links("folder", "x").find("not a regular file"),
              std::string::npos);
}

}  // namespace
}  // namespace pelzak
