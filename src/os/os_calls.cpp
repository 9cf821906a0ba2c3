/*
 * Forwards each call to the system as it is: an EINTR or a short count goes back to the caller to
 * handle.
 */
#include "os/os_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace pelzak::os {

int open(const char* path, int flags, mode_t mode) {
    // Without the leading :: this would call itself.
    return ::open(path, flags, mode);
}

ssize_t read(int fd, char* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t write(int fd, const char* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

int fsync(int fd) {
    return ::fsync(fd);
}

int close(int fd) {
    return ::close(fd);
}

int rename(const char* from, const char* to) {
    return std::rename(from, to);
}

}  // namespace pelzak::os
