// The simulator's input script: one action per line, each at a script time.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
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

// The longest line a script may have, its line end not counted: far beyond any useful one (a
// `type` line of a whole page), and a bound on what one line costs.
inline constexpr std::size_t max_script_line_bytes = 64 * 1024;

// Reads a script line by line, each line's actions at the script time that the lines before it
// reached.
class ScriptParser {
  public:
    // The next line, without its LF (a CR before it is dropped); an error names the line.
    std::optional<ScriptError> add_line(std::string_view line);
    // The error for a line longer than max_script_line_bytes, once add_line or skip_line has
    // counted it.
    ScriptError too_long() const;
    void skip_line() { ++line_number_; }
    std::vector<Action> take_actions() { return std::move(actions_); }

  private:
    std::vector<Action> actions_;
    std::int64_t now_ = 0;
    int line_number_ = 0;
};

std::variant<std::vector<Action>, ScriptError> parse_script(std::string_view text);
// The same from a stream, read a bounded piece at a time: a line too long is refused as soon as
// it is, without reading the rest of it. A stream that fails: an error of line 0.
std::variant<std::vector<Action>, ScriptError> parse_script(std::istream& in);

}  // namespace pelzak::sim
