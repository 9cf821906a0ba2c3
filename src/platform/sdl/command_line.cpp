/*
 * Reads the program's arguments into a CommandLine and writes the help and version texts. One
 * constant table ties the reading and the help together: parse_command_line looks each option up
 * there and lets the entry's own function check the value and store it, while help_text prints the
 * same entries. Arguments take effect from left to right, so a later one overrides an earlier one
 * for the same field. The first mistake ends the reading, with a message in the result instead of
 * an exception or output.
 */
#include "platform/sdl/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/sdl/whole_number.h"

#ifndef PELZAK_VERSION
// Stands in when the build defines no version. A build that does must give a quoted string, since
// version_text appends it to one.
#define PELZAK_VERSION "unknown"
#endif

namespace pelzak::sdl {

namespace {

using Apply = std::string (*)(CommandLine& c, const std::string& value);

struct Option {
    char short_name;         // 0: none
    const char* long_name;   // without the dashes
    const char* value_name;  // nullptr: the option takes no value
    const char* help;
    // A plain function pointer, so the lambdas in the table capture nothing and reach their target
    // through c. An entry without a value gets an empty string and must not fail: the short form
    // ignores its result.
    Apply apply;  // returns what is wrong with the value, or nothing
};

// Help lists the entries in this order, and the lookups return the first match, so names must be
// unique. A new entry here is enough for both parsing and help.
const std::array options{
    Option{'h', "help", nullptr, "show this help and exit",
           [](CommandLine& c, const std::string&) {
               c.help = true;
               return std::string();
           }},
    Option{'V', "version", nullptr, "show the version and exit",
           [](CommandLine& c, const std::string&) {
               c.version = true;
               return std::string();
           }},
    Option{'f', "fullscreen", nullptr, "start in full screen",
           [](CommandLine& c, const std::string&) {
               c.fullscreen = true;
               return std::string();
           }},
    Option{'w', "window", nullptr, "start in a window (not full screen)",
           [](CommandLine& c, const std::string&) {
               // Shares its field with --fullscreen, so the last one given wins: -f -w starts in a
               // window.
               c.fullscreen = false;
               return std::string();
           }},
    Option{'s', "scale", "N", "window size: N times 640 x 480 (1 to 8)",
           [](CommandLine& c, const std::string& v) {
               // The message and the help line spell the upper limit out, so a change to max_scale
               // has to be carried over to both.
               const auto n = whole_number(v, 1, max_scale);
               if (!n) return "invalid scale '" + v + "' (a whole number from 1 to 8)";
               c.scale = *n;
               return std::string();
           }},
    Option{'d', "data-dir", "DIR", "the game folder to use instead of the usual one",
           [](CommandLine& c, const std::string& v) {
               if (v.empty()) return std::string("the game folder's name is empty");
               // Written as a std::string because a lambda's returns must all have one type.
               c.data_dir = v;
               return std::string();
           }},
    Option{0, "no-sound", nullptr, "keep the speaker silent (no sound device)",
           [](CommandLine& c, const std::string&) {
               c.no_sound = true;
               return std::string();
           }},
    Option{0, "volume", "PERCENT", "loudness of the speaker, 0 to 100 (at first 40)",
           [](CommandLine& c, const std::string& v) {
               const auto n = whole_number(v, 0, 100);
               if (!n) return "invalid volume '" + v + "' (a whole number from 0 to 100)";
               c.volume = *n;
               return std::string();
           }},
    Option{0, "no-pause-when-away", nullptr, "keep the game running while the window is away",
           [](CommandLine& c, const std::string&) {
               c.pause_when_away = false;
               return std::string();
           }},
    Option{0, "pause-when-away", nullptr,
           "stop the game while its window is unfocused or minimized",
           [](CommandLine& c, const std::string&) {
               c.pause_when_away = true;
               return std::string();
           }},
    Option{0, "record", "FILE", "write a replay of the whole run to FILE",
           [](CommandLine& c, const std::string& v) {
               c.record = v;
               return std::string();
           }},
    Option{0, "replay", "FILE", "play the replay in FILE back, on a copy of the settings",
           [](CommandLine& c, const std::string& v) {
               c.replay = v;
               return std::string();
           }},
};

// Matches whole names only, without the dashes; a shortened form such as "vol" finds nothing.
const Option* find_long(std::string_view name) {
    for (const Option& o : options) {
        if (name == o.long_name) return &o;
    }
    return nullptr;
}

const Option* find_short(char name) {
    for (const Option& o : options) {
        // The test for 0 keeps entries without a short name from matching a zero character.
        if (o.short_name != 0 && name == o.short_name) return &o;
    }
    return nullptr;
}

}  // namespace

// args must not hold the program's own name, because a bare word is refused as unexpected. After a
// failure, the options read before it stay set in the result.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CommandLine& c = parsed.options;
    auto fail = [&parsed](const std::string& what) {
        parsed.error = what + "; try 'pelzak --help'";
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "--" fails this test and the next one, and so ends as an unexpected argument, as
        // "-" does.
        if (arg.starts_with("--") && arg.size() > 2) {
            // Cuts at the first '=', so a value may contain more of them: --scale=2 gives the name
            // "--scale" and the value "2". Without one, substr takes the whole argument.
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            const Option* option = find_long(std::string_view(name).substr(2));
            if (option == nullptr) return fail("unrecognized option '" + name + "'");
            // Optional, to tell an empty value (--volume=) from none (--volume); only the latter
            // takes the next argument.
            std::optional<std::string> value;  // --scale=2
            if (equals != std::string::npos) value = arg.substr(equals + 1);
            if (option->value_name == nullptr && value)
                return fail("option '" + name + "' doesn't allow an argument");
            if (option->value_name != nullptr && !value) {
                if (i + 1 >= args.size()) return fail("option '" + name + "' requires an argument");
                // Taken as it stands, even if it begins with a dash; moving i keeps it from being
                // read as an option too.
                value = args[++i];
            }
            if (const std::string wrong = option->apply(c, value.value_or("")); !wrong.empty())
                return fail(wrong);
        } else if (arg.size() >= 2 && arg[0] == '-' && arg[1] != '-') {
            // Short options, several flags in one argument (-fV) and a value joined (-s2).
            for (std::size_t at = 1; at < arg.size(); ++at) {
                const Option* option = find_short(arg[at]);
                if (option == nullptr)
                    return fail(std::string("invalid option -- '") + arg[at] + "'");
                if (option->value_name == nullptr) {
                    option->apply(c, {});
                    continue;
                }
                // Whatever follows the letter is the value: -fs2 sets full screen, then scale 2.
                // An '=' here would be part of the value.
                std::string value = arg.substr(at + 1);
                if (value.empty()) {
                    if (i + 1 >= args.size())
                        return fail(std::string("option requires an argument -- '") + arg[at] +
                                    "'");
                    value = args[++i];
                }
                if (const std::string wrong = option->apply(c, value); !wrong.empty())
                    return fail(wrong);
                // The value used up the rest of the argument; going on would look up the 2 of -s2
                // as an option.
                break;
            }
        } else {
            return fail("unexpected argument '" + arg + "'");
        }
    }
    return parsed;
}

std::string help_text(const std::string& game_folder, const std::string& config_file) {
    std::string text =
        "Usage: pelzak [OPTION]...\n"
        "Pelzak, the snake game, in a window.\n"
        "\n";
    for (const Option& o : options) {
        std::string left = "  ";
        // Both forms are four characters wide, which keeps the long names aligned.
        left += o.short_name != 0 ? std::string("-") + o.short_name + ", " : "    ";
        left += std::string("--") + o.long_name;
        if (o.value_name != nullptr) left += std::string(" ") + o.value_name;
        // Pads to column 28, or leaves two spaces after a longer entry. "--no-pause-when-away"
        // ends at 26 and just fits; anything longer pushes its own help text to the right.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        text += left + o.help + "\n";
    }
    text +=
        "\n"
        "Game folder (settings file pelzak.ini, best score, replays):\n"
        "  " +
        game_folder +
        "\n"
        "Window settings (size, position, full screen, volume, sound, pause):\n"
        "  " +
        config_file +
        "\n"
        "\n"
        "Window keys:\n"
        "  Alt+Enter, F11        switch between window and full screen\n"
        "  Ctrl+Break, Ctrl+C    stop the program at once\n"
        "\n"
        "Game pad:\n"
        "  D-pad, left stick     the cursor keys (held, they repeat as keys do)\n"
        "  A, Start              Enter\n"
        "  B, Back               Esc\n"
        "  Y                     open or close the letter chooser for a name: there the\n"
        "                        D-pad moves, A types the letter, B is Backspace, Start\n"
        "                        is Enter and closes it\n"
        "\n"
        "Exit status: 0 normal end; 1 graphics error or no display; 2 a bad command line;\n"
        "3 the game is already running in this game folder; otherwise the number of the\n"
        "run-time error.\n";
    return text;
}

std::string version_text() {
    return std::string("pelzak ") + PELZAK_VERSION + "\n";
}

}  // namespace pelzak::sdl
