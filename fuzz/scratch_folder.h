// A fuzz target's own folder for the files a run reads and writes: made once, entered for each
// input, and left again for the folder the fuzzer was started in, where it keeps its corpus by
// relative names. Removed when the fuzzer ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace pelzak::fuzz {

class InScratchFolder {
  public:
    InScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
        static const char* const folder = [] {
            static char name[] = "/tmp/pelzak-fuzz-XXXXXX";
            if (mkdtemp(name) == nullptr) std::abort();
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove_all(name, ignored);
            });
            return name;
        }();
        if (previous_ < 0 || chdir(folder) != 0) std::abort();
    }
    ~InScratchFolder() {
        if (fchdir(previous_) != 0) std::abort();
        close(previous_);
    }
    InScratchFolder(const InScratchFolder&) = delete;
    InScratchFolder& operator=(const InScratchFolder&) = delete;

  private:
    int previous_;
};

}  // namespace pelzak::fuzz
