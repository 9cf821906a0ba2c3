#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace pelzak {

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: bytes above 127 are compared as they are, whatever the locale.
bool equal_ignoring_ascii_case(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

std::string existing_name(const std::string& folder, const std::string& name) {
    struct stat st {};
    const std::string exact = folder + "/" + name;
    if (name.empty() || ::lstat(exact.c_str(), &st) == 0) return name;
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
    if (!dir) return name;
    // The first in byte order, so that every start picks the same one whatever the folder's
    // own order.
    std::string found;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!equal_ignoring_ascii_case(name, entry->d_name)) continue;
        const std::string candidate = entry->d_name;
        if (found.empty() || candidate < found) found = candidate;
    }
    return found.empty() ? name : found;
}

std::string existing_path(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return existing_name(".", path);
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    return path.substr(0, slash + 1) + existing_name(folder, path.substr(slash + 1));
}

}  // namespace pelzak
