// Feeds any bytes to load_settings as "pelzak.ini": it must load them or end with error 106,
// never crash, read out of bounds or keep a text longer than 255 bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host.h"
#include "platform/run.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

// The least hardware a run needs: no clock, no input, no display.
class NullHost final : public pelzak::Host {
  public:
    void attach(const pelzak::Screen&) override {}
    std::int64_t now_us() override { return 0; }
    pelzak::LocalTime local_time() override { return {}; }
    void poll(bool) override {}
    void wait_until(std::int64_t) override {}
    bool take_event(pelzak::InputEvent&) override { return false; }
    bool open_display() override { return false; }
    void close_display() override {}
    bool has_mouse() override { return false; }
    void speaker(bool, std::uint16_t) override {}
    void text_out(std::string_view) override {}
};

void load_fresh_settings() {
    pelzak::settings = pelzak::Settings{};
    pelzak::load_settings();
}

char scratch_folder[] = "/tmp/pelzak-fuzz-XXXXXX";

void remove_scratch_folder() {
    const std::string file = std::string(scratch_folder) + "/pelzak.ini";
    unlink(file.c_str());
    rmdir(scratch_folder);
}

// Runs with the current folder set to one of the fuzzer's own, made once, and then back in the
// folder it was started in, where the fuzzer keeps its corpus by relative names.
class InScratchFolder {
  public:
    InScratchFolder() : previous_(open(".", O_RDONLY | O_DIRECTORY)) {
        static const bool made = [] {
            if (mkdtemp(scratch_folder) == nullptr) std::abort();
            std::atexit(remove_scratch_folder);
            return true;
        }();
        (void)made;
        if (previous_ < 0 || chdir(scratch_folder) != 0) std::abort();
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InScratchFolder in_scratch;
    std::FILE* file = std::fopen("pelzak.ini", "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    NullHost host;
    const int status = pelzak::run_program(host, load_fresh_settings);
    if (status != 0 && status != 106) std::abort();
    if (pelzak::settings.soundText.size() > 255 || pelzak::settings.bestName.size() > 255) {
        std::abort();
    }
    return 0;
}
