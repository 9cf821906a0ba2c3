// The test programs' versions of the DOS file services' system calls: the plain calls, except
// the one armed to fail. This object file defines every function of platform/os_calls.h, so the
// linker takes none of the program's own versions from the platform library.
#include "support/os_call_faults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "os/os_calls.h"

namespace pelzak {

namespace {

struct ArmedFailure {
    bool armed = false;
    OsCall call = OsCall::open;
    int skip = 0;
    int os_error = 0;
};
ArmedFailure armed_failure;

// True when this call is the one to fail; errno then holds the error to report.
bool failing(OsCall call) {
    ArmedFailure& f = armed_failure;
    if (!f.armed || f.call != call) return false;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    f.armed = false;
    errno = f.os_error;
    return true;
}

}  // namespace

void fail_os_call(OsCall call, int skip, int os_error) {
    armed_failure = ArmedFailure{true, call, skip, os_error};
}

void clear_os_call_failure() {
    armed_failure = ArmedFailure{};
}

namespace os {

int open(const char* path, int flags, mode_t mode) {
    if (failing(OsCall::open)) return -1;
    return ::open(path, flags, mode);
}

ssize_t read(int fd, char* buffer, std::size_t size) {
    if (failing(OsCall::read)) return errno == 0 ? 0 : -1;
    return ::read(fd, buffer, size);
}

ssize_t write(int fd, const char* bytes, std::size_t size) {
    if (failing(OsCall::write)) return errno == 0 ? 0 : -1;
    return ::write(fd, bytes, size);
}

int fsync(int fd) {
    if (failing(OsCall::fsync)) return -1;
    return ::fsync(fd);
}

int close(int fd) {
    if (failing(OsCall::close)) {
        const int error = errno;
        ::close(fd);  // the descriptor is gone either way, as on Linux
        errno = error;
        return -1;
    }
    return ::close(fd);
}

int rename(const char* from, const char* to) {
    if (failing(OsCall::rename)) return -1;
    return std::rename(from, to);
}

}  // namespace os

}  // namespace pelzak
