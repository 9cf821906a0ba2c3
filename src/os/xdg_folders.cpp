/*
 * Works out the program's data and config folders from variables read through get_env, falling
 * back on the home folder. The two path functions only build names; make_folders is what creates a
 * folder.
 */
#include "os/xdg_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelzak {

namespace {

bool absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The result is never empty, so xdg_base may look at its last character.
std::string home_folder(GetEnv get_env) {
    const char* home = get_env("HOME");
    if (absolute(home)) return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && absolute(user->pw_dir) ? user->pw_dir : "/";
}

// The base directory rules: a value that is not an absolute path is ignored.
std::string xdg_base(GetEnv get_env, const char* variable, const char* below_home) {
    const char* value = get_env(variable);
    if (absolute(value)) return value;
    std::string home = home_folder(get_env);
    if (home.back() != '/') home += '/';
    return home + below_home;
}

std::string describe(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

}  // namespace

std::string xdg_game_folder(GetEnv get_env) {
    return xdg_base(get_env, "XDG_DATA_HOME", ".local/share") + "/pelzak";
}

std::string xdg_config_folder(GetEnv get_env) {
    return xdg_base(get_env, "XDG_CONFIG_HOME", ".config") + "/pelzak";
}

std::string make_folders(const std::string& folder) {
    // Starting at 1 skips the root slash: /a/b is cut at 2 and 4, so /a is made before /a/b.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0755) == 0 || errno == EEXIST) continue;
        return describe("cannot create directory", part);
    }
    struct stat st {};
    // EEXIST also comes from a plain file of that name, so the whole path is checked; stat accepts
    // a link to a folder.
    if (stat(folder.c_str(), &st) != 0) return describe("cannot create directory", folder);
    if (!S_ISDIR(st.st_mode)) {
        // stat succeeded and left no reason in errno for describe.
        errno = ENOTDIR;
        return describe("cannot create directory", folder);
    }
    return {};
}

}  // namespace pelzak
