// The hall's HTTP module as the window program opens it: the build's own module loads, and a
// module that is missing, not a library, not pelzak's or of another build is refused with a
// sentence that says so; the client's calls then answer as for a hall that cannot be reached.
// The program finds the module in its own folder, wherever that folder is.
#include <gtest/gtest.h>

#include <filesystem>

#include "closed_port.h"
#include "hall_fixtures.h"
#include "programs/window/hall_client.h"
#include "programs/window/hall_module_loader.h"
#include "programs/window/hall_run.h"

namespace pelzak::hall {
namespace {

using test::ClosedPort;
using test::TempFolder;

const std::string module_name = std::filesystem::path(PELZAK_HALL_MODULE).filename().string();

struct ModuleCase {
    const char* name;
    const char* file;  // "built", "missing", "text", "no_entry", "other_build"
    const char* said;  // in the refusal; empty where the module loads
};

void PrintTo(const ModuleCase& c, std::ostream* out) {
    *out << c.name;
}

// The module file that a case names, made in the folder where it is not one of the build's.
std::string module_file(const std::string& which, const TempFolder& folder) {
    if (which == "built") return PELZAK_HALL_MODULE;
    if (which == "no_entry") return PELZAK_FAKE_NO_ENTRY_MODULE;
    if (which == "other_build") return PELZAK_FAKE_OTHER_BUILD_MODULE;
    if (which == "text") test::write_file(folder.file("text.so"), "not a library\n");
    return folder.file(which + ".so");
}

class HallModuleOpened : public testing::TestWithParam<ModuleCase> {};

TEST_P(HallModuleOpened, LoadsOnlyTheBuildsOwnModule) {
    const ModuleCase& c = GetParam();
    const TempFolder folder;
    const std::string path = module_file(c.file, folder);
    const sdl::HallModule module = sdl::open_hall_module(path);
    if (std::string(c.said).empty()) {
        ASSERT_NE(module.table, nullptr) << module.problem;
        EXPECT_EQ(module.table->version, sdl::hall_module_version);
        EXPECT_EQ(module.problem, "");
        return;
    }
    EXPECT_EQ(module.table, nullptr);
    EXPECT_NE(module.problem.find(c.said), std::string::npos) << module.problem;
    EXPECT_NE(module.problem.find(path), std::string::npos) << module.problem;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HallModuleOpened,
    testing::Values(ModuleCase{"built", "built", ""},
                    ModuleCase{"missing", "missing", "cannot be loaded"},
                    ModuleCase{"not_a_library", "text", "cannot be loaded"},
                    ModuleCase{"not_pelzaks", "no_entry", "is not pelzak's"},
                    ModuleCase{"another_build", "other_build", "another build"}),
    [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

TEST(HallClientWithoutItsModule, AnswersAsForAHallThatCannotBeReached) {
    const ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    sdl::use_hall_module_for_tests(sdl::open_hall_module(PELZAK_FAKE_OTHER_BUILD_MODULE));
    EXPECT_TRUE(sdl::hall_client_built());
    EXPECT_EQ(sdl::hall_url_problem(closed.url()), "");
    EXPECT_EQ(sdl::fetch_run_token(closed.url(), sdl::token_limit), std::nullopt);
    const sdl::HallAnswer answer =
        sdl::send_run(closed.url(), "Ala", "pelzak-replay 1\n", "t", sdl::submission_limit);
    EXPECT_EQ(answer.kind, sdl::HallAnswer::Kind::unreachable);
    EXPECT_EQ(answer.reason, "client_missing");
    EXPECT_NE(answer.message.find("another build"), std::string::npos) << answer.message;
    // An address that is not a hall's is still told as such, module or not.
    EXPECT_EQ(sdl::send_run("ftp://x", "Ala", "", std::nullopt, sdl::submission_limit).reason,
              "address");
}

// pelzak copied into a folder of its own, with the module that a case puts beside it.
struct FolderCase {
    const char* name;
    const char* beside;  // "none", "built" or "other_build", under the module's own name
    const char* said;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

class ProgramsFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ProgramsFolder, SubmitFindsTheModuleBesideTheProgramOrSaysItIsMissing) {
    const FolderCase& c = GetParam();
    const ClosedPort closed;
    ASSERT_TRUE(closed.bound());
    const TempFolder folder;
    const std::filesystem::path program_folder = folder.file("program");
    std::filesystem::create_directory(program_folder);
    const std::filesystem::path program = program_folder / "pelzak";
    std::filesystem::copy_file(PELZAK_BINARY, program);
    if (std::string(c.beside) != "none")
        std::filesystem::copy_file(module_file(c.beside, folder), program_folder / module_name);
    test::write_file(folder.file("run.pzr"), "pelzak-replay 1\nend 0\n");
    const auto sent =
        test::run_program({"env", "XDG_CONFIG_HOME=" + folder.file("config"),
                           "XDG_DATA_HOME=" + folder.file("data"), program.string(), "--submit",
                           folder.file("run.pzr"), "--name", "Ala", "--hall", closed.url()},
                          folder.path());
    EXPECT_EQ(sent.status, sdl::exit_submit_unreachable) << sent.output;
    EXPECT_NE(sent.output.find(c.said), std::string::npos) << sent.output;
    if (std::string(c.beside) != "built") {
        EXPECT_NE(sent.output.find((program_folder / module_name).string()), std::string::npos)
            << sent.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramsFolder,
    testing::Values(FolderCase{"module_beside", "built", "unreachable: The hall cannot be reached"},
                    FolderCase{"module_removed", "none",
                               "client_missing: The hall of fame's client cannot be loaded"},
                    FolderCase{"module_of_another_build", "other_build", "another build"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelzak::hall
