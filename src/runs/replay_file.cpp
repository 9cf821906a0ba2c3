/*
 * Writes a replay as lines of text and reads such text back. The writer merges times of day and
 * input events by hand-over number between the header lines and a closing "end" or "cut". The
 * reader splits each line into words, lets small helpers check one word or one event each, and
 * turns the first failure into an error with its line number. Writers and readers come in pairs
 * that must agree to the character, so a change to one needs the same change in the other.
 */
#include "runs/replay_file.h"

#include <charconv>
#include <cstdio>

namespace pelzak {

namespace {

constexpr std::string_view magic = "pelzak-replay 1";
// As much of a settings file as the program ever reads.
constexpr std::size_t max_settings_bytes = 1024 * 1024;

// The longest 64-bit value takes 20 characters with its sign, so the buffer cannot be too small
// and the error code needs no look.
void append_number(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Expects a time that is not negative. 1234567 becomes "1234.567" and 5 becomes "0.005": the zeros
// matter, because time_in takes exactly three decimals.
void append_time_ms(std::string& out, std::int64_t us) {
    append_number(out, us / 1000);
    char micro[8];
    std::snprintf(micro, sizeof micro, ".%03d", static_cast<int>(us % 1000));
    out += micro;
}

// The padding gives each time the same 11 characters, as in "09:05:03.07"; clock_in finds the
// fields by their position.
void append_clock(std::string& out, const LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u.%02u", t.hour, t.minute, t.second,
                  t.hundredths);
    out += text;
}

// A name for a reader: the key's character, or nothing where it has none worth showing.
std::string key_note(const InputEvent& e) {
    if (e.code == 13) return "Enter";
    if (e.code == 27) return "Esc";
    if (e.code == 8) return "Backspace";
    // Space (32) gets no note, as it would not show. A note of '#' does no harm: the reader drops
    // everything from the first '#' that starts a word.
    if (e.code > 32 && e.code < 127) return std::string(1, static_cast<char>(e.code));
    if (e.code == 0) {
        switch (e.scan) {
            case 72:
                return "Up";
            case 80:
                return "Down";
            case 75:
                return "Left";
            case 77:
                return "Right";
            default:
                break;
        }
    }
    return {};
}

// Adds the event's words without a line end, which the caller writes. The words and their order
// are those event_in expects.
void append_event(std::string& out, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::key: {
            out += "key ";
            append_number(out, e.code);
            out += ' ';
            append_number(out, e.scan);
            const std::string note = key_note(e);
            if (!note.empty()) out += " # " + note;
            break;
        }
        case InputEvent::Kind::ctrl_break:
            out += "break";
            break;
        case InputEvent::Kind::pointer:
            out += "pointer ";
            append_number(out, e.x);
            out += ' ';
            append_number(out, e.y);
            break;
        case InputEvent::Kind::buttons:
            out += "buttons ";
            append_number(out, e.buttons);
            break;
        case InputEvent::Kind::close:
            out += "close";
            break;
    }
}

// Splits a line into its words, up to a '#' that starts a comment.
std::vector<std::string_view> words_of(std::string_view line) {
    // The words are views into the line and must not outlive its text.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        // A '#' counts only at the start of a word: "key 13 28 # Enter" gives three words, while
        // "a#b" stays one.
        if (i == line.size() || line[i] == '#') break;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be the number, so "12a" fails, and so does a value too large for the type.
// Where only the range check fails, value has already been overwritten: use it only after true.
template <typename Number>
bool number_in(std::string_view word, Number low, Number high, Number& value) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc{} && ptr == end && !word.empty() && value >= low && value <= high;
}

// "MS.UUU": milliseconds with exactly three decimals, as the trace writes them.
bool time_in(std::string_view word, std::int64_t& us) {
    const std::size_t dot = word.find('.');
    // The dot and three digits make 4 characters: "12.345" passes, "12.34" does not.
    if (dot == std::string_view::npos || word.size() - dot != 4) return false;
    std::int64_t ms = 0;
    int micro = 0;
    // A day of play is far beyond any run; the bound keeps the arithmetic exact.
    if (!number_in<std::int64_t>(word.substr(0, dot), 0, 1'000'000'000'000, ms)) return false;
    if (!number_in(word.substr(dot + 1), 0, 999, micro)) return false;
    us = ms * 1000 + micro;
    return true;
}

bool clock_in(std::string_view word, LocalTime& t) {
    // The length is checked first, which keeps the fixed positions after it inside the word.
    if (word.size() != 11 || word[2] != ':' || word[5] != ':' || word[8] != '.') return false;
    int fields[4];
    const int highs[4] = {23, 59, 59, 99};
    for (int i = 0; i < 4; ++i) {
        // Fields start at 0, 3, 6 and 9. The time is filled in only after all four have passed, so
        // a bad word leaves t as it was.
        if (!number_in(word.substr(3 * i, 2), 0, highs[i], fields[i])) return false;
    }
    t.hour = static_cast<std::uint8_t>(fields[0]);
    t.minute = static_cast<std::uint8_t>(fields[1]);
    t.second = static_cast<std::uint8_t>(fields[2]);
    t.hundredths = static_cast<std::uint8_t>(fields[3]);
    return true;
}

// Capital letters only, as format_replay writes them; anything else gives -1.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Expects w[at] to exist, which the caller checks. After false, e may be partly filled and must be
// dropped.
bool event_in(const std::vector<std::string_view>& w, std::size_t at, InputEvent& e) {
    // Counts the kind word too: "key 13 28" has n = 3. The exact counts below refuse a line with
    // words left over.
    const std::size_t n = w.size() - at;
    const std::string_view kind = w[at];
    if (kind == "key" && n == 3) {
        e.kind = InputEvent::Kind::key;
        return number_in<std::uint8_t>(w[at + 1], 0, 255, e.code) &&
               number_in<std::uint8_t>(w[at + 2], 0, 255, e.scan);
    }
    if (kind == "pointer" && n == 3) {
        e.kind = InputEvent::Kind::pointer;
        return number_in(w[at + 1], -32768, 32767, e.x) && number_in(w[at + 2], -32768, 32767, e.y);
    }
    if (kind == "buttons" && n == 2) {
        e.kind = InputEvent::Kind::buttons;
        return number_in<std::uint8_t>(w[at + 1], 0, 7, e.buttons);
    }
    if (kind == "break" && n == 1) {
        e.kind = InputEvent::Kind::ctrl_break;
        return true;
    }
    if (kind == "close" && n == 1) {
        e.kind = InputEvent::Kind::close;
        return true;
    }
    return false;
}

}  // namespace

std::string format_replay(const Replay& r) {
    std::string out;
    out.reserve(256 + r.events.size() * 32);
    out += magic;
    out += "\nprogram " + r.program + "\n";
    out += r.mouse ? "mouse yes\n" : "mouse no\n";
    if (r.settings) {
        out += "settings ";
        static constexpr char hex[] = "0123456789ABCDEF";
        // Unsigned, so that the shift yields 0 to 15 for bytes above 127 as well: 0xE9 gives 14
        // and 9, written "E9".
        for (unsigned char c : *r.settings) {
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        out += '\n';
    } else {
        out += "settings none\n";
    }
    out += "# HANDOVER [idle:POLL] TIME_MS EVENT; time HANDOVER HH:MM:SS.cc\n";
    // Times of day and events in the order the run met them.
    std::size_t t = 0;
    // Both lists must already ascend by hand-over number, since parse_replay refuses a number that
    // goes down. At equal numbers the events come first: events at 5, 5 and 9 with a time at 5 are
    // written as event 5, event 5, time 5, event 9.
    for (const ReplayEvent& e : r.events) {
        for (; t < r.times.size() && r.times[t].handover < e.handover; ++t) {
            out += "time ";
            append_number(out, static_cast<long long>(r.times[t].handover));
            out += ' ';
            append_clock(out, r.times[t].time);
            out += '\n';
        }
        append_number(out, static_cast<long long>(e.handover));
        if (e.idle) {
            out += " idle:";
            append_number(out, e.site);
        }
        out += ' ';
        append_time_ms(out, e.time_us);
        out += ' ';
        append_event(out, e.event);
        out += '\n';
    }
    // The times that no later event has flushed.
    for (; t < r.times.size(); ++t) {
        out += "time ";
        append_number(out, static_cast<long long>(r.times[t].handover));
        out += ' ';
        append_clock(out, r.times[t].time);
        out += '\n';
    }
    // Without an exit status the recording closes with "cut", so that parse_replay can still tell
    // it from a file that lost its last lines.
    if (r.status) {
        out += "end ";
        append_number(out, *r.status);
        out += '\n';
    } else {
        out += "cut\n";
    }
    return out;
}

std::variant<Replay, ReplayError> parse_replay(std::string_view text) {
    Replay r;
    // Emptied because an empty name stands for "no program line yet" below.
    r.program.clear();
    int number = 0;
    bool have_mouse = false, have_settings = false, ended = false;
    // Shared by time and event lines, so the order holds across both kinds; equal numbers are
    // allowed.
    std::uint64_t last_handover = 0;
    std::size_t pos = 0;
    // Takes number by reference, so the error names the line being read when it is called.
    auto fail = [&](std::string message) -> std::variant<Replay, ReplayError> {
        return ReplayError{number, std::move(message)};
    };
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // The last line may lack its line end; pos then passes the text's size and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (line != magic) return fail("not a Pelzak replay (no \"pelzak-replay 1\" line)");
            continue;
        }
        const std::vector<std::string_view> w = words_of(line);
        if (w.empty()) continue;
        // Blank lines and comments have been skipped by now, so they may still follow the end.
        if (ended) return fail("text after the recording's end");
        if (w[0] == "program") {
            if (w.size() < 2 || !r.program.empty()) return fail("a bad program line");
            for (std::size_t i = 1; i < w.size(); ++i) {
                for (const char c : w[i]) {
                    if (c < 33 || c > 126) return fail("a bad program line");
                }
                if (i > 1) r.program += ' ';
                r.program += w[i];
            }
        } else if (w[0] == "mouse" && w.size() == 2 && !have_mouse &&
                   (w[1] == "yes" || w[1] == "no")) {
            r.mouse = w[1] == "yes";
            have_mouse = true;
        } else if (w[0] == "settings" && w.size() == 2 && !have_settings) {
            have_settings = true;
            if (w[1] != "none") {
                // Two digits make a byte. The size is checked before decoding, so an oversized
                // line is refused before any bytes are built.
                if (w[1].size() % 2 != 0 || w[1].size() / 2 > max_settings_bytes) {
                    return fail("bad settings bytes");
                }
                std::string bytes;
                for (std::size_t i = 0; i < w[1].size(); i += 2) {
                    const int hi = hex_digit(w[1][i]), lo = hex_digit(w[1][i + 1]);
                    if (hi < 0 || lo < 0) return fail("bad settings bytes");
                    bytes += static_cast<char>(hi * 16 + lo);
                }
                r.settings = std::move(bytes);
            }
        } else if (w[0] == "time" && w.size() == 3) {
            ReplayTime t;
            if (!number_in<std::uint64_t>(w[1], last_handover, UINT64_MAX, t.handover) ||
                !clock_in(w[2], t.time)) {
                return fail("a bad time line");
            }
            last_handover = t.handover;
            r.times.push_back(t);
        } else if (w[0] == "end" && w.size() == 2) {
            int status = 0;
            if (!number_in(w[1], 0, 255, status)) return fail("a bad exit status");
            r.status = status;
            ended = true;
        } else if (w[0] == "cut" && w.size() == 1) {
            ended = true;
        } else if (w[0][0] >= '0' && w[0][0] <= '9') {
            ReplayEvent e;
            // The index of the next unread word; it moves on by one where an "idle:" word is
            // present.
            std::size_t at = 1;
            if (!number_in<std::uint64_t>(w[0], last_handover, UINT64_MAX, e.handover)) {
                return fail("hand-over numbers must not go down");
            }
            if (at < w.size() && w[at].starts_with("idle:")) {
                e.idle = true;
                if (!number_in(w[at].substr(5), 0, 0x1FF, e.site)) return fail("a bad poll site");
                ++at;
            }
            // The count comes first: it guarantees both the time word and the kind word that
            // event_in reads unchecked.
            if (at + 1 >= w.size() || !time_in(w[at], e.time_us) || !event_in(w, at + 1, e.event)) {
                return fail("a bad input line");
            }
            last_handover = e.handover;
            r.events.push_back(e);
        } else {
            return fail("a line the replay format does not have");
        }
    }
    if (number == 0) return ReplayError{0, "an empty file"};
    if (r.program.empty() || !have_mouse || !have_settings) {
        return ReplayError{0, "the program, mouse or settings line is missing"};
    }
    if (!ended) return ReplayError{0, "the file is cut short (no end line)"};
    return r;
}

}  // namespace pelzak
