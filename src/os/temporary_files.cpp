#include "os/temporary_files.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <string_view>

#include "os/folder_entries.h"

namespace pelzak {

namespace {

constexpr std::string_view marker = ".tmp-";

// Reads the decimal digits at the front of text (at least one) into value and drops them.
bool take_number(std::string_view& text, long long& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The writer's process id when name is base + ".tmp-PID-N", else 0.
pid_t writer_of(std::string_view name, std::string_view base) {
    if (!name.starts_with(base)) return 0;
    name.remove_prefix(base.size());
    if (!name.starts_with(marker)) return 0;
    name.remove_prefix(marker.size());
    long long pid = 0;
    long long counter = 0;
    if (!take_number(name, pid) || !name.starts_with('-')) return 0;
    name.remove_prefix(1);
    if (!take_number(name, counter) || !name.empty()) return 0;
    if (pid <= 0 || pid != static_cast<pid_t>(pid)) return 0;
    return static_cast<pid_t>(pid);
}

// Signal 0 asks only whether the process exists; EPERM: it does, under another user.
bool running(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string temporary_name(const std::string& target) {
    static std::atomic<unsigned> counter = 0;
    return target + std::string(marker) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++);
}

void remove_abandoned_temporaries(const std::string& target) {
    const auto slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (const std::string& name : folder_entries(folder)) {
        const pid_t writer = writer_of(name, base);
        if (writer == 0 || running(writer)) continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
}

}  // namespace pelzak
