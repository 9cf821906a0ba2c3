/*
 * Puts bytes into a uniquely named sibling of the target, then swaps that in by rename, which
 * needs both names on one file system. Failures travel in errno from the failing call to describe,
 * so no other call may come between them unless errno is kept.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pelzak {

namespace {

std::string describe(const std::string& path) {
    return "cannot write '" + path + "': " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // A signal can interrupt a write before it moves a byte; a short write goes on from done.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string write_temporary(const std::string& path, std::string_view bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    // mkostemp creates the file for its owner alone, hence the fchmod. The chain stops at the
    // first failure, whose errno is then reported.
    const bool written = fchmod(fd, 0644) == 0 && write_all(fd, bytes) && fsync(fd) == 0;
    // close and unlink may overwrite errno.
    const int saved = errno;
    close(fd);
    if (!written) {
        unlink(temporary.c_str());
        errno = saved;
        return {};
    }
    return temporary;
}

std::string replace_file(const std::string& path, std::string_view bytes) {
    const std::string temporary = write_temporary(path, bytes);
    if (temporary.empty()) return describe(path);
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        // Built before unlink, which could replace rename's errno.
        const std::string error = describe(path);
        unlink(temporary.c_str());
        return error;
    }
    return {};
}

}  // namespace pelzak
