// A private folder for files that must not outlive their user (a playback, a test, a fuzzer's
// run): made new under the temporary folder, removed with everything in it when it goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace pelzak {

// Where scratch folders are made: TMPDIR when it is set and not empty, else /tmp.
std::filesystem::path scratch_base();

class ScratchFolder {
  public:
    // A new folder scratch_base()/PREFIXxxxxxx, readable by its owner alone.
    explicit ScratchFolder(std::string_view prefix);
    // Removed whole, whatever a user took away of its owner's rights on what it holds.
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // False when the folder could not be made; path() is empty then.
    bool made() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace pelzak
