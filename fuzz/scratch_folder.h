// A fuzz target's own folder for the files a run reads and writes: made once, entered for each
// input, and left again for the folder the fuzzer was started in, where it keeps its corpus by
// relative names. Removed when the fuzzer ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "os/scratch_folder.h"

namespace pelzak::fuzz {

class InScratchFolder {
  public:
    InScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
        static const ScratchFolder folder("pelzak-fuzz-");
        if (!folder.made() || previous_ < 0 || chdir(folder.path().c_str()) != 0) std::abort();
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
