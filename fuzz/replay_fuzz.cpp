// The replay reader on any bytes: it never crashes, and whatever it accepts it writes back in a
// form that it reads again to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "runs/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = pelzak::parse_replay(text);
    if (const auto* replay = std::get_if<pelzak::Replay>(&parsed)) {
        const std::string written = pelzak::format_replay(*replay);
        const auto again = pelzak::parse_replay(written);
        if (!std::holds_alternative<pelzak::Replay>(again)) std::abort();
        if (pelzak::format_replay(std::get<pelzak::Replay>(again)) != written) std::abort();
    }
    return 0;
}
