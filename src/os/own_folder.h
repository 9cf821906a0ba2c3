// The folder of the running program's own file, where the files installed beside it are found.
#pragma once

#include <filesystem>

namespace pelzak {

// Empty where the system does not say (no /proc).
std::filesystem::path own_program_folder();

}  // namespace pelzak
