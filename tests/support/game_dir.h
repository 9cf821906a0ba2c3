// A temporary game folder for one test: made, entered, and removed again with everything in it.
#pragma once

#include <string>
#include <string_view>

#include "os/scratch_folder.h"

namespace pelzak::test {

class GameDir {
  public:
    // Enters a new empty folder holding the driver file (unless with_driver is false).
    explicit GameDir(bool with_driver = true);
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    const std::string& path() const { return path_; }

    // Writes a file in the folder, byte for byte.
    void write(const std::string& name, std::string_view bytes) const;
    // The whole file's bytes; empty when it does not exist.
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

    // "pelzak.ini" in the written form for these values.
    void write_settings(std::string_view sound, int level, int countdown, std::string_view name,
                        int score) const;

  private:
    ScratchFolder folder_;
    std::string path_;
    std::string previous_;
};

// The nine lines that save_settings writes for these values.
std::string settings_bytes(std::string_view sound, int level, int countdown, std::string_view name,
                           int score);

}  // namespace pelzak::test
