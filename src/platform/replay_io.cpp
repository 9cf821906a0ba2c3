#include "platform/replay_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/dos_names.h"

namespace pelzak {

namespace {

// A replay of hours of play is a few MB; anything larger is not one of ours.
constexpr std::streamoff max_replay_bytes = 64 * 1024 * 1024;
constexpr const char* settings_name = "pelzak.ini";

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

// Writes bytes beside path first and moves them into place only once they are all on the disk,
// so that path holds the old bytes or the new ones, never a part.
bool write_whole_file(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

std::variant<Replay, std::string> read_replay_file(const std::string& path) {
    std::string text;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > max_replay_bytes) {
        return "replay " + path + ": larger than any replay";
    }
    if (!read_regular_file(path, text, max_replay_bytes)) {
        return "cannot read the replay " + path;
    }
    auto parsed = parse_replay(text);
    if (auto* error = std::get_if<ReplayError>(&parsed)) {
        if (error->line == 0) return "replay " + path + ": " + error->message;
        return "replay " + path + " line " + std::to_string(error->line) + ": " + error->message;
    }
    Replay& replay = std::get<Replay>(parsed);
    if (replay.program != replay_program_version) {
        return "replay " + path + " was recorded by " + replay.program + ", not by " +
               std::string(replay_program_version);
    }
    return std::move(replay);
}

bool write_replay_file(const std::string& path, const Replay& replay) {
    return write_whole_file(path, format_replay(replay));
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
    return write_whole_file(name, *bytes);
}

}  // namespace pelzak
