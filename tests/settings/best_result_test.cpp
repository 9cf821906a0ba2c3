#include <gtest/gtest.h>
#include <ostream>

#include <string>

#include "settings/settings_file.h"
#include "settings_runs.h"
#include "support/game_dir.h"

namespace pelzak {
namespace {

using test::GameDir;
using test::save_here;
using test::Stored;

// The best result of the file that save_settings writes for these values.
std::string best_result_saved(const Stored& values) {
    GameDir dir;
    EXPECT_EQ(save_here(values).status, 0);
    return best_result_lines(dir.read("pelzak.ini"));
}

struct Change {
    const char* name;
    Stored after;
    bool new_best;
};

// CTest lists each case by its name.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class BestResult : public ::testing::TestWithParam<Change> {};

const Stored before{"Tak", 5, 3, "Ala", 120};

// Only the best name and score tell a new best from an old one: the other fields may change
// in the same run without making one.
TEST_P(BestResult, ChangesWithTheBestNameOrScoreOnly) {
    const Change& change = GetParam();
    EXPECT_EQ(best_result_saved(before) != best_result_saved(change.after), change.new_best);
}

INSTANTIATE_TEST_SUITE_P(
    SavedFiles, BestResult,
    ::testing::Values(Change{"Nothing", before, false},
                      Change{"SoundLevelAndCountdown", {"Nie", 9, 0, "Ala", 120}, false},
                      Change{"Name", {"Tak", 5, 3, "Ola", 120}, true},
                      Change{"Score", {"Tak", 5, 3, "Ala", 121}, true},
                      Change{"EmptyName", {"Tak", 5, 3, "", 120}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BestResultOfBytes, IsEmptyWhenTheFileEndsBeforeIt) {
    EXPECT_EQ(best_result_lines(""), "");
    EXPECT_EQ(best_result_lines("[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n"), "");
    EXPECT_EQ(best_result_lines("[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n"
                                "[Najlepszy]\r\nAla\r\n120"),
              "Ala\r\n120");
}

}  // namespace
}  // namespace pelzak
