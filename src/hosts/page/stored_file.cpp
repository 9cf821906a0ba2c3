/*
 * Mirrors one file between the in-memory file system and the browser's store. bring_in comes first
 * and fills the file; each sync then looks for a new identity, next for different bytes, and only
 * then writes to the store. There stored_ changes only after a successful write, so it can restore
 * the file after a refusal.
 */
#include "hosts/page/stored_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hosts/page/browser_calls.h"

namespace pelzak::web {

StoredFile::StoredFile(std::string name) : name_(std::move(name)) {}

StoredFile::Identity StoredFile::identity() const {
    struct stat st {};
    // A missing file gets the default identity, whose size of -1 no real file has.
    if (::stat(name_.c_str(), &st) != 0) return Identity{};
    return Identity{static_cast<std::uint64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                    st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

bool StoredFile::read_file(std::string& bytes) const {
    bytes.clear();
    const int fd = ::open(name_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // read ends with 0 at the end of the file and -1 on an error, so a partial read counts as a
    // failure.
    return n == 0;
}

bool StoredFile::write_file(std::string_view bytes) const {
    const int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // close stands first so that the descriptor is released even after a short write.
    return ::close(fd) == 0 && written;
}

bool StoredFile::bring_in(std::string_view first_contents) {
    const int size = pelzak_web_store_size(name_.c_str());
    if (size >= 0) {
        stored_.assign(static_cast<std::size_t>(size), '\0');
        pelzak_web_store_read(name_.c_str(), stored_.data(), size);
    } else {
        // The first visit: the file starts with its defaults, kept at once. A store that cannot
        // take them is found out by the program's first save.
        stored_ = first_contents;
        pelzak_web_store_write(name_.c_str(), stored_.data(), static_cast<int>(stored_.size()));
    }
    const bool written = write_file(stored_);
    // Taken after the write, or the next sync would take this write for a change by the program.
    seen_ = identity();
    return written;
}

StoredFile::Sync StoredFile::sync() {
    const Identity now = identity();
    if (now == seen_) return Sync::unchanged;
    // Noted before the bytes are compared, so a file rewritten with the same contents is read
    // once, not at every sync.
    seen_ = now;
    std::string bytes;
    if (!read_file(bytes) || bytes == stored_) return Sync::unchanged;
    switch (pelzak_web_store_write(name_.c_str(), bytes.data(), static_cast<int>(bytes.size()))) {
        case 0:
            stored_ = std::move(bytes);
            return Sync::stored;
        case 1:
            write_file(stored_);
            seen_ = identity();
            return Sync::store_full;
        default:
            write_file(stored_);
            seen_ = identity();
            return Sync::store_failed;
    }
}

}  // namespace pelzak::web
