// One file of the program's folder kept in the browser's persistent store: copied into the
// in-memory file system when the page starts (with given contents on the first visit), and
// copied back whenever the program has replaced it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelzak::web {

class StoredFile {
  public:
    // name: the file in the current directory, and the store's item.
    explicit StoredFile(std::string name);

    // Writes the stored bytes into the file, or first_contents (and stores them) where the store
    // holds none. False when the file cannot be written.
    bool bring_in(std::string_view first_contents);

    enum class Sync { unchanged, stored, store_full, store_failed };
    // Stores the file if the program changed it since the last call. When the store refuses
    // the bytes, the file gets back the bytes last stored.
    Sync sync();

  private:
    struct Identity {
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modified_ns = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity identity() const;
    bool read_file(std::string& bytes) const;
    bool write_file(std::string_view bytes) const;

    std::string name_;
    std::string stored_;  // what the store holds
    Identity seen_;       // the file as it was when last looked at
};

}  // namespace pelzak::web
