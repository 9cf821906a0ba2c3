/*
 * Gives a test a scratch folder as its current directory and goes back to the old one at the end.
 * The file helpers join names to the stored folder path instead of relying on the current
 * directory. That directory belongs to the whole process, so objects alive together must end in
 * the reverse order of their making.
 */
#include "support/game_dir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace pelzak::test {

namespace fs = std::filesystem;

GameDir::GameDir(bool with_driver) : folder_("pelzak-test-") {
    previous_ = fs::current_path().string();
    if (!folder_.made()) throw std::runtime_error("cannot make a scratch folder");
    path_ = folder_.path().string();
    fs::current_path(path_);
    if (with_driver) fs::copy_file(PELZAK_BGI_FILE, fs::path(path_) / "EGAVGA.BGI");
}

GameDir::~GameDir() {
    std::error_code ignored;
    // Runs before folder_ is destroyed, so the process has left the folder by then. The error_code
    // form keeps a failed change from throwing out of the destructor.
    fs::current_path(previous_, ignored);
}

void GameDir::write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(fs::path(path_) / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name);
}

std::string GameDir::read(const std::string& name) const {
    std::ifstream in(fs::path(path_) / name, std::ios::binary);
    // A file that did not open gives the end iterator at once, hence the empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool GameDir::exists(const std::string& name) const {
    return fs::exists(fs::path(path_) / name);
}

std::string settings_bytes(std::string_view sound, int level, int countdown, std::string_view name,
                           int score) {
    std::string s;
    auto add = [&s](std::string_view line) {
        s += line;
        s += "\r\n";
    };
    add("[Dzwiek]");
    add(sound);
    add("[Poziom]");
    add(std::to_string(level));
    add("[Odliczanie]");
    add(std::to_string(countdown));
    add("[Najlepszy]");
    add(name);
    add(std::to_string(score));
    return s;
}

void GameDir::write_settings(std::string_view sound, int level, int countdown,
                             std::string_view name, int score) const {
    write("pelzak.ini", settings_bytes(sound, level, countdown, name, score));
}

}  // namespace pelzak::test
