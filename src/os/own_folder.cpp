/*
 * Drops the last part of the /proc/self/exe link's target to get the program's folder.
 */
#include "os/own_folder.h"

#include <system_error>

namespace pelzak {

std::filesystem::path own_program_folder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return self.parent_path();
}

}  // namespace pelzak
