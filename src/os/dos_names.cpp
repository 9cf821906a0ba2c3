#include "os/dos_names.h"

#include <sys/stat.h>

#include <string_view>

#include "os/folder_entries.h"

namespace pelzak {

namespace {

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters fold: bytes above 127 are compared as they are, whatever the locale.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

}  // namespace

std::string existing_name(const std::string& folder, const std::string& name) {
    struct stat st {};
    const std::string exact = folder + "/" + name;
    if (name.empty() || ::lstat(exact.c_str(), &st) == 0) return name;
    // The first in byte order, so that every start picks the same one whatever the folder's
    // own order.
    std::string found;
    for (const std::string& candidate : folder_entries(folder)) {
        if (!equal_ignoring_ascii_case(name, candidate)) continue;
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
