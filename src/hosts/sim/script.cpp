/*
 * Turns the text of an input script into a list of timed actions, or stops at the first bad line
 * with its number and a message. Both parse_script overloads cut their input at LF and feed the
 * lines in order to one ScriptParser, whose add_line picks the verb, checks its arguments and
 * appends actions stamped with the running script time. Only wait and click move that time, and
 * never back, so the list comes out in time order.
 */
#include "hosts/sim/script.h"

#include <array>
#include <charconv>
#include <istream>
#include <optional>

#include "hosts/sim/key_names.h"

namespace pelzak::sim {

namespace {

// The words are views into line and live no longer than its bytes. Runs of blanks count as one
// separator, and blanks at the end yield no word, so no word here is ever empty.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The pointer goes no further than the surface's edge; farther positions are still read.
constexpr long long max_position = 1'000'000;
// A click holds its button this long.
constexpr std::int64_t click_us = 20'000;

// Whole and decimal; a sign only where the range has negative numbers ("code -0" is no code).
std::optional<long long> number(std::string_view word, long long min, long long max) {
    if (min >= 0 && !word.empty() && word.front() == '-') return std::nullopt;
    long long value = 0;
    // from_chars takes no plus sign and no leading blank, and it stops at the first character that
    // is not a digit. Comparing end with the word's end therefore refuses "12x", while an empty
    // word or a value too large for long long comes back as an error.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

// F13 gets the hint about the range; a lone F or a name like Foo does not.
std::string unknown_key(std::string_view name) {
    const bool function_key = name.size() > 1 && name[0] == 'F' &&
                              name.find_first_not_of("0123456789", 1) == std::string_view::npos;
    return "unknown key name: " + std::string(name) +
           (function_key ? " (function keys are F1 to F12)" : "");
}

std::optional<std::uint8_t> button_mask(std::string_view name) {
    if (name == "left") return 1;
    if (name == "right") return 2;
    if (name == "middle") return 4;
    return std::nullopt;
}

}  // namespace

std::optional<ScriptError> ScriptParser::add_line(std::string_view line) {
    // Counted before any check, so blank and comment lines keep their place in the numbering and
    // an error names the line just given, starting from 1.
    ++line_number_;
    auto fail = [&](std::string message) { return ScriptError{line_number_, std::move(message)}; };
    auto add = [&](Action a) {
        a.time_us = now_;
        actions_.push_back(std::move(a));
    };
    // The CR goes first, so it counts neither towards the length limit nor as part of the last
    // word or of typed text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > max_script_line_bytes) return too_long();
    const std::vector<std::string_view> words = words_of(line);
    // Blanks may stand before the #. Later in a line a # is ordinary text, so "type #1" types both
    // characters.
    if (words.empty() || words[0].front() == '#') return std::nullopt;
    const std::string_view verb = words[0];
    const std::size_t args = words.size() - 1;
    if (verb == "wait") {
        if (args != 1) return fail("wait takes one number of milliseconds");
        const std::string_view word = words[1];
        // Digits are checked apart from the range, so "wait 1.5" and "wait -5" are told they are
        // no number, while a number that is too large gets the message about the clock.
        if (word.find_first_not_of("0123456789") != std::string_view::npos) {
            return fail("not a number of milliseconds: " + std::string(word));
        }
        // The upper bound is the time still left, rounded down to whole milliseconds: with 2500 us
        // left, 2 is accepted and 3 refused. So now_ cannot pass max_script_time_us, and the
        // product below cannot overflow.
        const auto ms = number(word, 0, (max_script_time_us - now_) / 1000);
        if (!ms) return fail("the waits add up to more than the clock can count");
        now_ += *ms * 1000;
    } else if (verb == "key") {
        if (args == 0) return fail("key names at least one key");
        // The keys of one line share one time and keep their order. When a later name is unknown,
        // the strokes before it are already in actions_; parse_script then returns the error and
        // drops the list with the parser.
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto stroke = key_by_name(words[i]);
            if (!stroke) return fail(unknown_key(words[i]));
            Action a;
            a.kind = stroke->ctrl_break ? Action::Kind::ctrl_break : Action::Kind::key;
            a.code = stroke->code;
            a.scan = stroke->scan;
            add(a);
        }
    } else if (verb == "type") {
        // The text comes from the line itself, not from the words, which would lose its blanks.
        // Only one blank after the verb is dropped: "type", two spaces and "a b" give a space,
        // then "a b". The first "type" found is the verb, since only blanks can precede it.
        std::string_view rest = line.substr(line.find("type") + 4);
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        const auto keys = typed_text(rest);
        if (!keys) return fail("text with a character that code page 852 lacks");
        for (const KeyStroke& k : *keys) {
            Action a;
            a.code = k.code;
            a.scan = k.scan;
            add(a);
        }
    } else if (verb == "code") {
        if (args < 1 || args > 2) return fail("code takes a key code and an optional scan code");
        const auto code = number(words[1], 0, 255);
        // A scan code left out counts as 0, while one that is given but malformed stays empty and
        // is refused below.
        const auto scan = args == 2 ? number(words[2], 0, 255) : std::optional<long long>{0};
        if (!code || !scan) return fail("codes are numbers from 0 to 255");
        Action a;
        a.code = static_cast<std::uint8_t>(*code);
        a.scan = static_cast<std::uint8_t>(*scan);
        add(a);
    } else if (verb == "mouse" || verb == "click") {
        if (verb == "mouse" ? args != 2 : (args < 2 || args > 3)) {
            return fail(std::string(verb) + " takes X and Y");
        }
        const auto x = number(words[1], -max_position, max_position);
        const auto y = number(words[2], -max_position, max_position);
        if (!x || !y) return fail("positions are whole numbers from -1000000 to 1000000");
        Action move;
        move.kind = Action::Kind::pointer;
        move.x = static_cast<int>(*x);
        move.y = static_cast<int>(*y);
        // The move comes before the press at the same time, so the button goes down at the new
        // position.
        add(move);
        if (verb == "click") {
            const auto mask = button_mask(args == 3 ? words[3] : "left");
            // words[3] exists here: with two arguments the name is "left", which has a mask.
            if (!mask) return fail("unknown button: " + std::string(words[3]));
            Action press;
            press.kind = Action::Kind::press;
            press.button = *mask;
            add(press);
            // Keeps now_ within the limit that the range check of wait relies on.
            if (now_ > max_script_time_us - click_us) {
                return fail("the click's release comes later than the clock can count");
            }
            // The hold moves the script on: a click at 1000000 us presses then and releases at
            // 1020000 us, and the next line's actions start from 1020000 us as well.
            now_ += click_us;
            Action release = press;
            release.kind = Action::Kind::release;
            add(release);
        }
    } else if (verb == "press" || verb == "release") {
        if (args != 1) return fail(std::string(verb) + " takes left, right or middle");
        const auto mask = button_mask(words[1]);
        if (!mask) return fail("unknown button: " + std::string(words[1]));
        Action a;
        a.kind = verb == "press" ? Action::Kind::press : Action::Kind::release;
        a.button = *mask;
        add(a);
    } else if (verb == "snap") {
        if (args != 1) return fail("snap takes one file name");
        Action a;
        a.kind = Action::Kind::snap;
        a.file = std::string(words[1]);
        add(a);
    } else if (verb == "close") {
        if (args != 0) return fail("close takes nothing");
        Action a;
        a.kind = Action::Kind::close;
        add(a);
    } else {
        return fail("unknown action: " + std::string(verb));
    }
    return std::nullopt;
}

ScriptError ScriptParser::too_long() const {
    return ScriptError{line_number_,
                       "a line longer than " + std::to_string(max_script_line_bytes) + " bytes"};
}

std::variant<std::vector<Action>, ScriptError> parse_script(std::string_view text) {
    ScriptParser parser;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (auto error = parser.add_line(text.substr(0, end))) return *error;
        // Without an LF the piece just parsed was the last. An LF at the very end leaves text
        // empty, so it adds no extra line to the count.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return parser.take_actions();
}

std::variant<std::vector<Action>, ScriptError> parse_script(std::istream& in) {
    ScriptParser parser;
    // A line's bytes so far, its CR included: never more than the longest line and its CR.
    std::string line;
    std::array<char, 64 * 1024> buffer{};
    // The last read usually hits the end before the buffer is full and reports failure, yet its
    // bytes count; gcount tells whether there are any.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        std::string_view chunk(buffer.data(), static_cast<std::size_t>(in.gcount()));
        while (!chunk.empty()) {
            const std::size_t end = chunk.find('\n');
            const std::string_view part = chunk.substr(0, end);
            // Checked before appending, so line stays bounded. The one byte more leaves room for a
            // CR; a line that long without a CR gets through here and is refused by add_line.
            if (line.size() + part.size() > max_script_line_bytes + 1) {
                // add_line never sees this line, so it has to be counted here for too_long to give
                // its number.
                parser.skip_line();
                return parser.too_long();
            }
            line.append(part);
            // The line goes on in the next chunk; what has come so far stays in line.
            if (end == std::string_view::npos) break;
            chunk.remove_prefix(end + 1);
            if (auto error = parser.add_line(line)) return *error;
            line.clear();
        }
    }
    // Comes before the leftover is parsed, so that a line cut short by a failed read is not taken
    // for the script's last one.
    if (in.bad()) return ScriptError{0, "cannot be read"};
    // A last line without an LF is still waiting here.
    if (!line.empty()) {
        if (auto error = parser.add_line(line)) return *error;
    }
    return parser.take_actions();
}

}  // namespace pelzak::sim
