// The simulator's input script: one action per line, each at a script time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelzak::sim {

struct Action {
    enum class Kind : std::uint8_t { key, ctrl_break, pointer, press, release, snap, close };
    Kind kind = Kind::key;
    std::int64_t time_us = 0;
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    int x = 0;
    int y = 0;
    std::uint8_t button = 0;  // the driver's mask bit
    std::string file;         // snap
};

// The latest time a script reaches, in microseconds: far beyond any run, and with room left in
// the virtual clock's 64 bits for the program's own waits after it.
inline constexpr std::int64_t max_script_time_us = std::int64_t{1} << 62;

struct ScriptError {
    int line = 0;
    std::string message;
};

std::variant<std::vector<Action>, ScriptError> parse_script(std::string_view text);

}  // namespace pelzak::sim
