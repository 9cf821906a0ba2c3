/*
 * Collects entry names from a directory stream that closes itself on return.
 */
#include "os/folder_entries.h"

#include <dirent.h>

#include <memory>

namespace pelzak {

namespace {

struct FolderCloser {
    // unique_ptr calls this only for a non-null stream, so a failed opendir closes nothing.
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::vector<std::string> folder_entries(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, FolderCloser> dir(::opendir(folder.c_str()));
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get()))
        names.emplace_back(entry->d_name);
    return names;
}

}  // namespace pelzak
