#include "programs/window/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

#include "os/folder_entries.h"

namespace pelzak::sdl {

namespace {

int open_lock_file(int folder) {
    constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    const int fd = openat(folder, lock_file_name, O_RDWR | O_CREAT | flags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    // A read-only lock file, or a folder that takes no new file: a read-only open locks too.
    const int saved = errno;
    const int read_only = openat(folder, lock_file_name, O_RDONLY | flags);
    if (read_only < 0 && errno == ENOENT) errno = saved;
    return read_only;
}

// Whether process pid has a descriptor open on the file that st describes.
bool has_open(pid_t pid, const struct stat& st) {
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (const std::string& name : folder_entries(fds)) {
        struct stat open_file {};
        if (name == "." || name == "..") continue;
        if (stat((fds + "/" + name).c_str(), &open_file) == 0 && open_file.st_dev == st.st_dev &&
            open_file.st_ino == st.st_ino)
            return true;
    }
    return false;
}

}  // namespace

GameLock::GameLock(const std::string& folder) {
    const std::string path = folder + "/" + lock_file_name;
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) {
        problem_ = "cannot open '" + folder + "': " + std::strerror(errno);
        return;
    }
    fd_ = open_lock_file(folder_fd);
    const int open_error = errno;
    bool folder_locked = false;
    if (fd_ < 0 && (open_error == EACCES || open_error == EROFS || open_error == EPERM)) {
        // No lock file, and none can be made: every copy is in the same place, and locks the
        // folder itself.
        fd_ = folder_fd;
        folder_locked = true;
    } else {
        close(folder_fd);
    }
    if (fd_ < 0) {
        problem_ = "cannot open '" + path + "': " +
                   (open_error == ELOOP ? std::string("it is a symbolic link")
                                        : std::string(std::strerror(open_error)));
        return;
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0 || (!folder_locked && !S_ISREG(st.st_mode))) {
        problem_ = "cannot use '" + path + "': not a regular file";
        return;
    }
    int result = 0;
    do {
        result = flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::held;
    } else if (errno == EWOULDBLOCK) {
        state_ = State::taken;
    } else {
        problem_ = "cannot lock '" + path + "': " + std::strerror(errno);
    }
}

GameLock::~GameLock() {
    if (fd_ >= 0) close(fd_);  // the lock goes with the file's last descriptor
}

pid_t GameLock::holder() const {
    struct stat st {};
    if (state_ != State::taken || fstat(fd_, &st) != 0) return 0;
    // Lines as "3: FLOCK  ADVISORY  WRITE 4242 08:02:131075 0 EOF"; a waiter's has "->".
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, file;
        pid_t pid = 0;
        if (!(fields >> number >> kind >> advisory >> mode >> pid >> file)) continue;
        if (kind != "FLOCK" || mode != "WRITE" || pid <= 0 || pid == getpid()) continue;
        const std::size_t colon = file.rfind(':');
        if (colon == std::string::npos) continue;
        unsigned long long inode = 0;
        const std::string_view digits = std::string_view(file).substr(colon + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), inode);
        if (error != std::errc{} || end != digits.data() + digits.size()) continue;
        // The device's numbers in this table differ from stat's on some file systems (btrfs,
        // overlays): the inode, and the holder's own open file, tell.
        if (inode == st.st_ino && has_open(pid, st)) return pid;
    }
    return 0;
}

}  // namespace pelzak::sdl
