/*
 * Checks where a scratch folder is made, who may enter it and that it goes with its object,
 * contents included. The tests steer the location through TMPDIR, which the whole process shares,
 * so a guard object changes it and restores it when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "os/scratch_folder.h"

namespace pelzak {
namespace {

namespace fs = std::filesystem;

// TMPDIR set for one test, and put back as it was.
class WithTmpdir {
  public:
    explicit WithTmpdir(const std::string& value) {
        // Copied into a string at once, because setenv may invalidate the pointer getenv gave.
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~WithTmpdir() {
        if (old_) {
            ::setenv("TMPDIR", old_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    WithTmpdir(const WithTmpdir&) = delete;
    WithTmpdir& operator=(const WithTmpdir&) = delete;

  private:
    // Empty when the variable was unset, which differs from set to an empty string.
    std::optional<std::string> old_;
};

TEST(ScratchFolder, IsMadeUnderTmpdirForItsOwnerAlone) {
    const ScratchFolder base("scratch-base-");
    ASSERT_TRUE(base.made());
    // Destruction runs backwards: the inner folder goes first, then TMPDIR is restored, then the
    // base is removed.
    const WithTmpdir tmpdir(base.path().string());
    const ScratchFolder folder("pelzak-x-");
    ASSERT_TRUE(folder.made());
    EXPECT_EQ(folder.path().parent_path(), base.path());
    EXPECT_TRUE(folder.path().filename().string().starts_with("pelzak-x-"));
    EXPECT_EQ(fs::status(folder.path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(ScratchFolder, GoesWithWhatItHoldsEvenWithoutTheOwnersRights) {
    fs::path kept;
    {
        const ScratchFolder folder("pelzak-x-");
        ASSERT_TRUE(folder.made());
        kept = folder.path();
        fs::create_directories(kept / "inner");
        std::ofstream(kept / "inner" / "file") << "bytes";
        fs::permissions(kept / "inner" / "file", fs::perms::none);
        // Without write permission on the directory its file cannot be unlinked, so removal must
        // first give that right back.
        fs::permissions(kept / "inner", fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(ScratchFolder, IsNotMadeWhereTmpdirCannotHoldIt) {
    const WithTmpdir tmpdir("/nonexistent/pelzak");
    const ScratchFolder folder("pelzak-x-");
    EXPECT_FALSE(folder.made());
    EXPECT_TRUE(folder.path().empty());
}

TEST(ScratchBase, IsTmpdirElseTmp) {
    {
        const WithTmpdir tmpdir("");
        EXPECT_EQ(scratch_base(), fs::path("/tmp"));
    }
    // The base must be read afresh on each call for this second value to show.
    const WithTmpdir tmpdir("/var/tmp");
    EXPECT_EQ(scratch_base(), fs::path("/var/tmp"));
}

}  // namespace
}  // namespace pelzak
