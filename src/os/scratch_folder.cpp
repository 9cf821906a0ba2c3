/*
 * Makes a uniquely named folder in the constructor and deletes its tree in the destructor; an
 * empty path_ means nothing to delete.
 */
#include "os/scratch_folder.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace pelzak {

namespace fs = std::filesystem;

fs::path scratch_base() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

ScratchFolder::ScratchFolder(std::string_view prefix) {
    std::string pattern = (scratch_base() / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
        // Setting permissions follows links, so a link could change a file outside the folder.
        if (entry.is_symlink(ignored)) continue;
        // Done before the iterator's next step, which needs these rights to enter a subfolder.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

}  // namespace pelzak
