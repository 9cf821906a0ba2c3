// Feeds any bytes to load_settings as "pelzak.ini": it must load them or end with error 106,
// never crash, read out of bounds or keep a text longer than 255 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_kit/host.h"
#include "runs/run.h"
#include "scratch_folder.h"
#include "settings/settings.h"
#include "settings/settings_file.h"

namespace {

// The least hardware a run needs: no clock, no input, no display.
class NullHost final : public pelzak::Host {
  public:
    void attach(const pelzak::Screen&, pelzak::InputSink&) override {}
    std::int64_t now_us() override { return 0; }
    pelzak::LocalTime local_time() override { return {}; }
    void poll(bool) override {}
    void wait_until(std::int64_t) override {}
    void take_input() override {}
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pelzak::fuzz::InScratchFolder in_scratch;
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
