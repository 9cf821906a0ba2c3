#include "platform/sdl/game_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace pelzak::sdl {

GameLock::GameLock(const std::string& folder) {
    const std::string path = folder + "/" + lock_file_name;
    fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) return;
    int result = 0;
    do {
        result = flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::held;
        // Who holds it, for a second copy that wants the first one's window raised.
        const std::string pid = std::to_string(getpid()) + "\n";
        if (ftruncate(fd_, 0) == 0 && pwrite(fd_, pid.data(), pid.size(), 0) < 0) {
        }
        return;
    }
    if (errno != EWOULDBLOCK) return;
    state_ = State::taken;
    char text[16] = {};
    const ssize_t n = pread(fd_, text, sizeof text - 1, 0);
    int pid = 0;
    if (n > 0) std::from_chars(text, text + n, pid);
    holder_ = pid > 1 ? pid : 0;
    close(fd_);
    fd_ = -1;
}

GameLock::~GameLock() {
    if (fd_ >= 0) close(fd_);  // the lock goes with the file's last descriptor
}

}  // namespace pelzak::sdl
