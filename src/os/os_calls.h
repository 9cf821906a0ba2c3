// The operating system's calls under the DOS file services, one function each, so that a test
// program can link in versions of its own that fail on purpose (a full disk, a failing device).
// The program links the plain ones in os_calls.cpp.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace pelzak::os {

// Each returns what the call of that name returns, with errno set on failure.
int open(const char* path, int flags, mode_t mode);
ssize_t read(int fd, char* buffer, std::size_t size);
ssize_t write(int fd, const char* bytes, std::size_t size);
int fsync(int fd);
int close(int fd);
int rename(const char* from, const char* to);

}  // namespace pelzak::os
