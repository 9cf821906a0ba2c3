#include "runs/replay_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "os/dos_names.h"
#include "os/whole_file.h"
#include "pc/graphics.h"

namespace pelzak {

namespace {

// A replay of hours of play is a few MB; anything larger is not one of ours.
constexpr std::streamoff max_replay_bytes = 64 * 1024 * 1024;
constexpr const char* settings_name = "pelzak.ini";
// The program checks the driver file's first line or two.
constexpr std::streamoff max_driver_bytes = 4096;

bool read_regular_file(const std::string& path, std::string& bytes, std::streamoff limit) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(std::min<std::streamoff>(st.st_size, limit)));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

}  // namespace

std::variant<Replay, std::string> read_replay_text(std::string_view text, const std::string& name) {
    if (static_cast<std::streamoff>(text.size()) > max_replay_bytes) {
        return name + ": larger than any replay";
    }
    auto parsed = parse_replay(text);
    if (auto* error = std::get_if<ReplayError>(&parsed)) {
        if (error->line == 0) return name + ": " + error->message;
        return name + " line " + std::to_string(error->line) + ": " + error->message;
    }
    Replay& replay = std::get<Replay>(parsed);
    if (replay.program != replay_program_version) {
        return name + " was recorded by " + replay.program + ", not by " +
               std::string(replay_program_version);
    }
    return std::move(replay);
}

std::variant<Replay, std::string> read_replay_file(const std::string& path) {
    std::string text;
    if (!read_regular_file(path, text, max_replay_bytes + 1)) {
        return "cannot read the replay " + path;
    }
    return read_replay_text(text, "replay " + path);
}

bool write_replay_file(const std::string& path, const Replay& replay) {
    return replace_file(path, format_replay(replay)).empty();
}

std::optional<std::string> read_settings_bytes() {
    std::string bytes;
    // The program reads at most the first MiB; that is all the run can depend on.
    if (!read_regular_file(existing_path(settings_name), bytes, 1024 * 1024)) return std::nullopt;
    return bytes;
}

bool restore_settings_bytes(const std::optional<std::string>& bytes) {
    // Under the name the program will find (a folder from a DOS disk may hold PELZAK.INI).
    const std::string name = existing_path(settings_name);
    if (!bytes) return ::unlink(name.c_str()) == 0 || errno == ENOENT;
    return replace_file(name, *bytes).empty();
}

std::optional<std::string> read_driver_bytes() {
    std::string bytes;
    if (!read_regular_file(existing_path(std::string(bgi_driver_file)), bytes, max_driver_bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace pelzak
