/*
 * Finds a folder and a free name for a screenshot and writes the PNG there. The folder comes from
 * the environment and the user's directory settings, with Pictures in the home folder as the
 * fallback. save_screenshot encodes before it touches the disk, so a picture that cannot be
 * encoded leaves no new folder behind. Failures come back as text in error; path may be filled in
 * even then, so callers must test error.
 */
#include "hosts/window/screenshot.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "host_kit/screen_png.h"
#include "os/whole_file.h"

namespace pelzak::sdl {

namespace {

constexpr std::size_t largest_user_dirs_file = 64 * 1024;

// The value of a line 'XDG_PICTURES_DIR="$HOME/Pictures"', with $HOME put in; nothing where the
// line is not one.
std::optional<std::string> pictures_line(std::string_view line, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.remove_suffix(1);
    // The length check stops a lone quote from counting as both the opening and the closing one.
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    line = line.substr(1, line.size() - 2);
    std::string folder;
    // Replaced at the start only: with a home of /home/me, "$HOME/Obrazy" becomes /home/me/Obrazy.
    if (line.starts_with("$HOME")) {
        folder = home;
        line.remove_prefix(5);
    }
    // The file escapes '"', '\' and '$' with a backslash.
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The character after a backslash is taken as it stands; a backslash at the very end is
        // kept.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        folder += line[i];
    }
    // An empty or relative value is refused, so the caller keeps the folder it had.
    if (folder.empty() || folder[0] != '/') return std::nullopt;
    // Stops at one character, so that the root folder stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool exists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link also counts as a name taken.
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string screenshot_folder(GetEnv get_env) {
    const char* home_value = get_env("HOME");
    const std::string home = home_value != nullptr ? home_value : "";
    const char* config_value = get_env("XDG_CONFIG_HOME");
    const std::string config = config_value != nullptr && config_value[0] == '/'
                                   ? std::string(config_value)
                                   : home + "/.config";
    std::string pictures = home + "/Pictures";
    if (const auto text = read_small_file(config + "/user-dirs.dirs", largest_user_dirs_file)) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            // A last line without a newline leaves rest empty, which ends the loop.
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (const auto folder = pictures_line(line, home)) pictures = *folder;  // the last wins
        }
    }
    return pictures + "/Pelzak";
}

std::string screenshot_name(const std::tm& t) {
    std::array<char, 64> name{};
    // std::tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 2 give 2024-03.
    std::snprintf(name.data(), name.size(), "pelzak-%04d-%02d-%02d-%02d%02d%02d.png",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name.data();
}

SavedScreenshot save_screenshot(const Screen& screen, const std::string& folder,
                                const std::tm& local) {
    SavedScreenshot saved;
    const std::string bytes = screen_png(screen);
    if (bytes.empty()) {
        saved.error = "cannot encode the picture";
        return saved;
    }
    if (std::string error = make_folders(folder); !error.empty()) {
        saved.error = error;
        return saved;
    }
    const std::string name = screenshot_name(local);
    // The four characters of ".png" come off, so that a number can go before them.
    const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
    saved.path = stem + ".png";
    // A second picture within the same second gets "-2"; the numbers go up to 1000 before the save
    // is given up.
    for (int n = 2; exists(saved.path); ++n) {
        if (n > 1000) {
            saved.error = "too many pictures named " + stem + "-N.png";
            return saved;
        }
        saved.path = stem + "-" + std::to_string(n) + ".png";
    }
    saved.error = replace_file(saved.path, bytes);
    return saved;
}

}  // namespace pelzak::sdl
