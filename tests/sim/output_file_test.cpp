#include "hosts/sim/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "support/game_dir.h"

namespace pelzak::sim {
namespace {

using test::GameDir;

// The disk space a file takes, in bytes.
std::uint64_t allocated_bytes(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_blocks) * 512;
}

struct ReserveCase {
    const char* name;
    std::size_t line_bytes;
    int lines;
};

void PrintTo(const ReserveCase& c, std::ostream* os) {
    *os << c.name;
}

class ReservedFile : public ::testing::TestWithParam<ReserveCase> {};

// A file whose room is reserved ahead holds exactly what was written, and takes no more disk
// than that once closed: the reserved room past its end goes back, whether the file stayed
// inside the first reservation or went past several.
TEST_P(ReservedFile, HoldsItsBytesAndNoReservedRoomAfterTheClose) {
    const ReserveCase& c = GetParam();
    GameDir dir;
    std::string expected;
    {
        OutputFile file("t.txt", true);
        for (int i = 0; i < c.lines; ++i) {
            const std::string line(c.line_bytes, static_cast<char>('a' + i % 26));
            file.write_line(line);
            expected += line + '\n';
        }
        ASSERT_TRUE(file.close());
    }
    EXPECT_EQ(dir.read("t.txt"), expected);
    // A file system may round up to its blocks and keep an extent's worth besides.
    EXPECT_LE(allocated_bytes("t.txt"), expected.size() + 256 * 1024);
}

INSTANTIATE_TEST_SUITE_P(OutputFile, ReservedFile,
                         ::testing::Values(ReserveCase{"OneLine", 30, 1},
                                           ReserveCase{"LongerThanItsBuffer", 1000, 3000},
                                           ReserveCase{"PastSeveralReservations", 4000, 7000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the file cannot reserve its room (a device), it is written all the same.
TEST(OutputFile, FileThatCannotReserveIsWrittenAllTheSame) {
    OutputFile file("/dev/null", true);
    for (int i = 0; i < 100'000; ++i)
        file.write_line("0.000 line 1 2 3 4");
    EXPECT_TRUE(file.close());
}

}  // namespace
}  // namespace pelzak::sim
