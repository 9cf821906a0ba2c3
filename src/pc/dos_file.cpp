#include "pc/dos_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/dos_names.h"
#include "os/os_calls.h"
#include "os/temporary_files.h"
#include "pc/own/machine_core.h"

namespace pelzak {

namespace {

// ---- The operating system's calls that a test may make fail (os_calls.h).

int os_open(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = os::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int os_rename(const std::string& from, const std::string& to) {
    return os::rename(from.c_str(), to.c_str());
}

// ---- From the operating system's errors to DOS's.

enum class Doing { opening, creating, reading, writing };

int dos_error_for(int os_error, Doing doing) {
    switch (os_error) {
        case ENOENT:
            return doing == Doing::opening ? dos_error::file_not_found : dos_error::path_not_found;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return dos_error::path_not_found;
        case EMFILE:
        case ENFILE:
            return dos_error::too_many_open_files;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EEXIST:
            return dos_error::access_denied;
        case EBADF:
            return dos_error::invalid_handle;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return dos_error::disk_write_error;
        case EROFS:
            return dos_error::write_protected;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ESTALE:
            return dos_error::drive_not_ready;
        case EIO:
            if (doing == Doing::reading) return dos_error::read_fault;
            if (doing == Doing::writing) return dos_error::write_fault;
            return dos_error::general_failure;
        default:
            return dos_error::general_failure;
    }
}

std::string folder_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Follows symbolic links from name to the file that a write replaces; exists is false when
// nothing is there yet (a dangling link names the file to make).
int resolve_target(const std::string& name, std::string& target, struct stat& old, bool& exists) {
    std::string path = name;
    for (int links = 0;; ++links) {
        if (::lstat(path.c_str(), &old) != 0) {
            if (errno != ENOENT) return dos_error_for(errno, Doing::creating);
            exists = false;
            target = path;
            return dos_error::none;
        }
        if (!S_ISLNK(old.st_mode)) {
            exists = true;
            target = path;
            return dos_error::none;
        }
        if (links == 40) return dos_error::path_not_found;  // a loop of links
        char link[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), link, sizeof link);
        if (length < 0) return dos_error_for(errno, Doing::creating);
        if (length == 0 || length == sizeof link) return dos_error::path_not_found;
        const std::string to(link, static_cast<std::size_t>(length));
        path = to.front() == '/' ? to : folder_of(path) + "/" + to;
    }
}

}  // namespace

DosFile::~DosFile() {
    drop();
}

void DosFile::drop() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    target_.clear();
}

int DosFile::open_for_reading(const std::string& name) {
    drop();
    // Without waiting: a pipe's open would wait for a writer, a device's for who knows what.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    std::string path = name;
    int fd = os_open(path, flags);
    if (fd < 0 && errno == ENOENT) {  // the name in another case, if the folder holds one
        path = existing_path(name);
        if (path == name) return dos_error::file_not_found;
        fd = os_open(path, flags);
    }
    if (fd < 0) return dos_error_for(errno, Doing::opening);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return dos_error_for(error, Doing::opening);
    }
    if (!S_ISREG(st.st_mode)) {  // a folder, a pipe, a device: no file of the program's
        ::close(fd);
        return dos_error::access_denied;
    }
    fd_ = fd;  // O_NONBLOCK stays: it changes nothing for a regular file
    std::string target;
    bool exists = false;
    if (resolve_target(path, target, st, exists) == dos_error::none) {
        remove_abandoned_temporaries(target);
    }
    return dos_error::none;
}

int DosFile::create(const std::string& name) {
    drop();
    std::string target;
    struct stat old {};
    bool exists = false;
    if (const int error = resolve_target(name, target, old, exists)) return error;
    if (!exists && target == name) {  // nothing of that name: perhaps the name in another case
        const std::string found = existing_path(name);
        if (found != name) {
            if (const int error = resolve_target(found, target, old, exists)) return error;
        }
    }

    if (exists) {
        // Only a regular file is replaced: a folder, a device or a pipe holds nothing to keep.
        if (!S_ISREG(old.st_mode)) return dos_error::access_denied;
        // DOS's read-only attribute is the missing owner write bit, whoever runs the program.
        if ((old.st_mode & S_IWUSR) == 0) return dos_error::access_denied;
        // A file that this user may not write stays, even where the folder would let it go.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return dos_error_for(errno, Doing::creating);
        }
    }

    // The new file is always written beside the old one: a folder that takes no new file is
    // access denied, and the old file stays as it was.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = temporary_name(target);
        const int fd = os_open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return dos_error_for(errno, Doing::creating);
        }
        fd_ = fd;
        target_ = target;
        temporary_ = temporary;
        if (exists) {
            // The new file takes the old one's permission bits, and its owner where allowed:
            // only root may give a file away, and a file of one's own serves as well.
            const bool owner_differs = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
            if (owner_differs && ::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
            if (::fchmod(fd, old.st_mode & 07777) != 0) {
                const int error = errno;
                drop();
                return dos_error_for(error, Doing::creating);
            }
        }
        return dos_error::none;
    }
    return dos_error::general_failure;
}

int DosFile::read(char* buffer, std::size_t size, std::size_t& count) {
    count = 0;
    if (fd_ < 0) return dos_error::invalid_handle;
    for (;;) {
        const ssize_t n = os::read(fd_, buffer, size);
        if (n >= 0) {
            count = static_cast<std::size_t>(n);
            return dos_error::none;
        }
        if (errno != EINTR) return dos_error_for(errno, Doing::reading);
    }
}

int DosFile::write(std::string_view bytes) {
    if (fd_ < 0) return dos_error::invalid_handle;
    while (!bytes.empty()) {
        const ssize_t n = os::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return dos_error_for(errno, Doing::writing);
        }
        if (n == 0) return dos_error::disk_write_error;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return dos_error::none;
}

int DosFile::close() {
    if (fd_ < 0) return dos_error::invalid_handle;
    const bool created = !target_.empty();
    // The bytes reach the disk before the new file takes the old one's name.
    if (created && os::fsync(fd_) != 0 && errno != EINVAL) {
        const int error = dos_error_for(errno, Doing::writing);
        drop();
        return error;
    }
    const int fd = fd_;
    fd_ = -1;
    if (os::close(fd) != 0) {
        const int error = dos_error_for(errno, created ? Doing::writing : Doing::reading);
        drop();
        return error;
    }
    if (!temporary_.empty()) {
        if (os_rename(temporary_, target_) != 0) {
            const int error = dos_error_for(errno, Doing::writing);
            drop();
            return error;
        }
        temporary_.clear();
        // The rename itself reaches the disk with its folder.
        const int folder = os_open(folder_of(target_), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            const int error = dos_error_for(errno, Doing::writing);
            drop();
            return error;
        }
        const bool synced = os::fsync(folder) == 0 || errno == EINVAL;
        const int sync_error = errno;
        ::close(folder);
        if (!synced) {
            drop();
            return dos_error_for(sync_error, Doing::writing);
        }
        // A host that keeps the file elsewhere as well (the page's store) keeps it now; its
        // failure is this close's.
        const std::string replaced = target_;
        target_.clear();
        return core().host != nullptr ? host().file_replaced(replaced) : dos_error::none;
    }
    target_.clear();
    return dos_error::none;
}

}  // namespace pelzak
