#include "programs/window/game_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host_kit/default_files.h"
#include "os/dos_names.h"
#include "os/temporary_files.h"
#include "os/whole_file.h"

namespace pelzak::sdl {

namespace {

std::string describe(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string prepare_game_folder(const std::string& folder) {
    if (std::string error = make_folders(folder); !error.empty()) return error;

    // What writers killed part of the way through left behind.
    for (const char* name : {"replays/last.pzr", "replays/best.pzr"})
        remove_abandoned_temporaries(folder + "/" + name);

    // The driver file belongs to the program: a newer build's replaces the old one, under the
    // name the folder already holds it by. Only as much is read as the program's own file holds:
    // anything else (larger, a folder, a pipe, a device) is not it.
    const std::string driver = folder + "/" + existing_name(folder, "EGAVGA.BGI");
    remove_abandoned_temporaries(driver);
    if (read_small_file(driver, default_driver_file.size()) != default_driver_file) {
        if (std::string error = replace_file(driver, default_driver_file); !error.empty())
            return error;
    }

    // The settings file belongs to the player: written once, complete or not at all, and never
    // beside one that is there in another case (PELZAK.INI from a DOS disk).
    const std::string settings = folder + "/" + existing_name(folder, "pelzak.ini");
    if (exists(settings)) return {};
    const std::string temporary = write_temporary(settings, std::string(default_settings_file));
    if (temporary.empty()) return describe("cannot write", settings);
    // link, not rename: a settings file that appeared meanwhile stays.
    const bool placed = link(temporary.c_str(), settings.c_str()) == 0 || errno == EEXIST;
    const std::string error = placed ? std::string() : describe("cannot write", settings);
    unlink(temporary.c_str());
    return error;
}

}  // namespace pelzak::sdl
