// Any bytes as a pelzak-sim script: the parser names a line of the text or gives actions in time
// order within the script's range, the same from a stream as from the text, and a script that
// parses plays the whole program without a crash, an overflow or a run without end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include "hosts/sim/script.h"
#include "hosts/sim/sim_host.h"
#include "pc/graphics.h"
#include "runs/run.h"
#include "scratch_folder.h"
#include "shell/program.h"

namespace {

// Level 5, countdown 1, sound on, no best score yet.
constexpr std::string_view settings =
    "[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n0\r\n";

// A program that never waits for input draws, and every drawing call is traced: this limit ends
// such a run (the left button held over a menu row with the script used up) after a few
// thousand passes.
constexpr std::uint64_t trace_limit = 1 << 20;

void write_file(const char* name, std::string_view bytes) {
    std::FILE* f = std::fopen(name, "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
        std::abort();
    }
    std::fclose(f);
}

int lines_in(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
           (text.empty() || text.back() == '\n' ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelzak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = sim::parse_script(text);
    // Read from a stream, a bounded piece at a time, the text gives the same outcome.
    std::istringstream stream{std::string(text)};
    const auto streamed = sim::parse_script(stream);
    if (parsed.index() != streamed.index()) std::abort();
    if (const auto* error = std::get_if<sim::ScriptError>(&parsed)) {
        if (error->line < 1 || error->line > lines_in(text) || error->message.empty()) {
            std::abort();
        }
        const auto& other = std::get<sim::ScriptError>(streamed);
        if (other.line != error->line || other.message != error->message) std::abort();
        return 0;
    }
    if (std::get<std::vector<sim::Action>>(streamed).size() !=
        std::get<std::vector<sim::Action>>(parsed).size()) {
        std::abort();
    }
    auto& actions = std::get<std::vector<sim::Action>>(parsed);
    std::int64_t last = 0;
    for (sim::Action& a : actions) {
        if (a.time_us < last || a.time_us > sim::max_script_time_us) std::abort();
        last = a.time_us;
        if (a.kind == sim::Action::Kind::snap) a.file = "snap.png";  // only in the fuzzer's folder
    }

    fuzz::InScratchFolder in_scratch;
    write_file("pelzak.ini", settings);
    write_file(std::string(bgi_driver_file).c_str(),
               std::string(bgi_signature) + "version " + std::to_string(bgi_version) + "\r\n");
    sim::SimConfig config;
    config.script = std::move(actions);
    config.trace = true;
    config.trace_limit = trace_limit;
    sim::SimHost host(std::move(config));
    run_program(host, program_main);
    return 0;
}
