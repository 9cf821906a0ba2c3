#include "programs/window/window_config.h"

#include <sstream>
#include <string_view>

#include "os/temporary_files.h"
#include "os/whole_file.h"
#include "programs/window/game_folder.h"
#include "programs/window/whole_number.h"

namespace pelzak::sdl {

namespace {

constexpr std::size_t largest_file = 8 * 1024;  // the program writes some 300 bytes
constexpr int largest_side = 32'768;
constexpr int farthest_position = 1'000'000;

std::optional<bool> yes_no(std::string_view text) {
    if (text == "yes") return true;
    if (text == "no") return false;
    return std::nullopt;
}

// The result is a view into the caller's text and lives no longer than that. A '\r' is cut at the
// back so that files with CRLF line ends read the same.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

WindowConfig parse_window_config(const std::string& text) {
    WindowConfig c;
    if (text.size() > largest_file) return c;
    // Kept apart from c until the last line is read, so that a lone width or height never reaches
    // it.
    std::optional<int> width;
    std::optional<int> height;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find('=');
        // A '#' starts a comment only in the first column. Later in a line it belongs to the
        // value: "volume=40 # low" is no number and changes nothing.
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        const std::string_view key = trimmed(std::string_view(line).substr(0, equals));
        const std::string_view value = trimmed(std::string_view(line).substr(equals + 1));
        // The last line for a side wins, even a bad one: "width=800" and then "width=80" leaves no
        // width. The keys read with value_or keep the earlier value instead.
        if (key == "width") width = whole_number(value, 640, largest_side);
        if (key == "height") height = whole_number(value, 480, largest_side);
        if (key == "x") c.x = whole_number(value, -farthest_position, farthest_position);
        if (key == "y") c.y = whole_number(value, -farthest_position, farthest_position);
        if (key == "fullscreen") c.fullscreen = yes_no(value).value_or(c.fullscreen);
        if (key == "scale-mode") c.scale_mode = scale_mode_named(value).value_or(c.scale_mode);
        if (key == "volume") c.volume = whole_number(value, 0, 100).value_or(c.volume);
        if (key == "sound") c.sound = yes_no(value).value_or(c.sound);
        if (key == "pause-when-away") c.pause_when_away = yes_no(value).value_or(c.pause_when_away);
        if (key == "hall" && (value.starts_with("http://") || value.starts_with("https://")))
            c.hall = value;
    }
    // A size is both sides or none; a position both coordinates or none.
    if (width && height) {
        c.width = *width;
        c.height = *height;
    }
    if (!c.x || !c.y) c.x = c.y = std::nullopt;
    return c;
}

std::string format_window_config(const WindowConfig& c) {
    auto yes = [](bool b) { return b ? "yes" : "no"; };
    std::ostringstream out;
    out << "# Pelzak's window, as it was left; written again at every end of the game.\n";
    // A size of 0 is left out, and the parser then leaves 0 in place, so the automatic size
    // survives a write and a read.
    if (c.width > 0 && c.height > 0) out << "width=" << c.width << "\nheight=" << c.height << "\n";
    if (c.x && c.y) out << "x=" << *c.x << "\ny=" << *c.y << "\n";
    out << "fullscreen=" << yes(c.fullscreen) << "\n";
    out << "# How the picture fills the window: whole (whole factors only) or fill.\n";
    out << "scale-mode=" << scale_mode_name(c.scale_mode) << "\n";
    out << "# Loudness of the speaker in percent, 0 to 100.\n";
    out << "volume=" << c.volume << "\n";
    out << "sound=" << yes(c.sound) << "\n";
    out << "# The game stands still while its window is unfocused or minimized.\n";
    out << "pause-when-away=" << yes(c.pause_when_away) << "\n";
    if (!c.hall.empty()) {
        out << "# The hall of fame that new best runs are offered to (pelzak --hall URL).\n";
        out << "hall=" << c.hall << "\n";
    }
    return out.str();
}

WindowConfig read_window_config(const std::string& path) {
    // Where a write was cut short, its temporary file lies beside the file the link leads to.
    if (const std::string target = link_target(path); !target.empty())
        remove_abandoned_temporaries(target);
    const std::optional<std::string> text = read_small_file(path, largest_file);
    return text ? parse_window_config(*text) : WindowConfig{};
}

std::string write_window_config(const std::string& path, const WindowConfig& config) {
    const std::size_t slash = path.rfind('/');
    // A bare name has no folder to make, and the folder of "/window.conf" is the root.
    if (slash != std::string::npos && slash > 0) {
        if (std::string error = make_folders(path.substr(0, slash)); !error.empty()) return error;
    }
    return replace_file_through_links(path, format_window_config(config));
}

}  // namespace pelzak::sdl
