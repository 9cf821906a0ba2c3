/*
 * Gives the hall its secret key as 32 raw bytes, kept on disk as 64 hex digits and a line end.
 * load_or_create_key reads a file that exists through read_key and otherwise lets create_key make
 * one. If another process makes the file in between, create_key falls back to read_key, so both
 * end up with the same key. Failures are thrown as KeyError.
 */
#include "hall_key.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace pelzak::hall {
namespace {

constexpr std::size_t key_bytes = 32;

std::string to_hex(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // A plain char may be negative, which would make the index into digits negative too.
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string read_key(const std::string& path, const struct stat& info) {
    // Any permission bit for group or others is refused, so 0640 fails while 0600 and 0400 pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        throw KeyError(path + ": the key file may be readable by its owner only (chmod 600)");
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string hex = text.str();
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r'))
        hex.pop_back();
    if (!in || hex.size() != key_bytes * 2) {
        throw KeyError(path + ": not a key file (64 hex digits)");
    }
    std::string key;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hex_value(hex[i]);
        const int low = hex_value(hex[i + 1]);
        if (high < 0 || low < 0) throw KeyError(path + ": not a key file (64 hex digits)");
        // The first digit is the high half: "4f" gives 4 * 16 + 15 = 79.
        key += static_cast<char>(high * 16 + low);
    }
    return key;
}

// A new key, written to a private temporary file and linked into place, so that the key file is
// never seen half written and a key another hall made first wins.
std::string create_key(const std::string& path) {
    std::array<unsigned char, key_bytes> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
        throw KeyError("no random bytes for a new key");
    }
    const std::string key(reinterpret_cast<const char*>(random.data()), random.size());
    const std::string line = to_hex(key) + "\n";
    // mkstemp writes the real name over the X's. The file lies beside path because a hard link
    // cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) throw KeyError(path + ": cannot make the key file: " + std::strerror(errno));
    // The bytes are flushed before the link gives them their final name. A short write counts as a
    // failure.
    const bool written = fchmod(fd, 0600) == 0 &&
                         write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    const bool linked = written && closed && link(temporary.c_str(), path.c_str()) == 0;
    // Saved now, because unlink may change errno. Removing the temporary name leaves a linked key
    // in place under path.
    const int error = errno;
    unlink(temporary.c_str());
    if (!linked) {
        struct stat info {};
        // link never replaces a file, so EEXIST means another process was first; its key is used
        // and the one made here is dropped.
        if (error == EEXIST && stat(path.c_str(), &info) == 0) return read_key(path, info);
        throw KeyError(path + ": cannot make the key file: " + std::strerror(error));
    }
    return key;
}

}  // namespace

std::string load_or_create_key(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) return read_key(path, info);
    // Only a missing file leads to a new key; another error, such as a folder that may not be
    // searched, is reported.
    if (errno != ENOENT) throw KeyError(path + ": " + std::strerror(errno));
    return create_key(path);
}

}  // namespace pelzak::hall
