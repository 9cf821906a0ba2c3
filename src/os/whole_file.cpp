/*
 * Reads a small file whole, and replaces a file by renaming a finished temporary over it.
 * replace_file_through_links resolves the path with link_target and passes the result to
 * replace_file, which gets its temporary from write_temporary. The helpers report failure as an
 * empty string with the reason in errno, and describe turns that into words, so errno has to
 * survive any cleanup in between.
 */
#include "os/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/temporary_files.h"

namespace pelzak {

namespace {

constexpr int most_links = 40;  // as the kernel's own limit on a path's links

std::string describe(const std::string& path) {
    return "cannot write '" + path + "': " + std::strerror(errno);
}

bool write_all(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write may take only part of the bytes, so each pass goes on from done; an interrupted
        // one is repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes) {
    // Without waiting: a pipe's open would wait for a writer, a device's for who knows what.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    // Asked of the open descriptor, so the answer is about the file read below even if the name
    // changes hands.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes)
        return std::nullopt;
    // One byte more than allowed tells a file that grew meanwhile.
    std::string bytes(max_bytes + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // With max_bytes 10 the buffer holds 11: a file grown to 12 fills it, done is 11, and nothing
    // is returned.
    if (done > max_bytes) return std::nullopt;
    bytes.resize(done);
    return bytes;
}

std::string write_temporary(const std::string& path, std::string_view bytes) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = temporary_name(path);
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        // O_EXCL refuses a name already taken, so no existing file is overwritten; the next
        // attempt gets a new name from the counter.
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {};
        // fchmod sets the mode exactly, as the umask may have taken bits from the one given to
        // open.
        const bool written = ::fchmod(fd, 0644) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
        // close and unlink may change errno, and the caller's message needs the failed step's
        // error.
        const int saved = errno;
        ::close(fd);
        if (!written) {
            ::unlink(temporary.c_str());
            errno = saved;
            return {};
        }
        return temporary;
    }
    return {};
}

std::string replace_file(const std::string& path, std::string_view bytes) {
    const std::string temporary = write_temporary(path, bytes);
    if (temporary.empty()) return describe(path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // Worded before unlink can change errno.
        const std::string error = describe(path);
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

std::string link_target(const std::string& path) {
    std::string at = path;
    // Forty links pass: the look at links = 40 may still find the file itself.
    for (int links = 0; links <= most_links; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) return errno == ENOENT ? at : std::string();
        if (!S_ISLNK(st.st_mode)) return at;
        char link[PATH_MAX];
        const ssize_t length = ::readlink(at.c_str(), link, sizeof link);
        if (length < 0) return {};
        // readlink cuts a longer target without saying so, so a full buffer counts as too long.
        if (length == 0 || static_cast<std::size_t>(length) == sizeof link) {
            errno = ENAMETOOLONG;
            return {};
        }
        const std::string to(link, static_cast<std::size_t>(length));
        // A relative link starts from its own folder: /a/b pointing to c gives /a/c.
        at = to.front() == '/' ? to : folder_of(at) + "/" + to;
    }
    errno = ELOOP;
    return {};
}

std::string replace_file_through_links(const std::string& path, std::string_view bytes) {
    const std::string target = link_target(path);
    if (target.empty()) return describe(path);
    struct stat st {};
    // A missing target passes this test, and replace_file then makes it.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return "cannot write '" + path + "': " +
               (target == path ? "not a regular file" : "'" + target + "' is not a regular file");
    }
    return replace_file(target, bytes);
}

}  // namespace pelzak
