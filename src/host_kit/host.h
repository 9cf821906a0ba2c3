// The hardware under the platform layer: a clock, input, a display, the speaker and the text
// screen. The platform reaches the outside world only through this interface; the SDL2 window
// and the simulator are two implementations of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host_kit/pixel_rect.h"
#include "host_kit/screen_changes.h"

namespace pelzak {

// What the platform shows: colour numbers 0 to 15, one byte per pixel, row by row. Owned by the
// platform; a host keeps a reference from attach() on and reads it whenever it presents.
struct Screen {
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    std::uint64_t generation = 0;  // grows with every change to pixels
    ScreenChanges changes;         // where each change was: the generation of every tile's last
    bool graphics_on = false;      // the window exists only in graphics mode
    bool pointer_visible = false;  // the mouse driver's counter is 0 and a mouse is installed
    int pointer_x = 0;             // pointer position on the 640 × 480 surface
    int pointer_y = 0;
    // The driver's position is where the player's last move put it: no reset, range or set
    // position has moved it since, so a host may show its own pointer in the arrow's place.
    bool pointer_at_player = false;
};

struct LocalTime {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;
};

struct InputEvent {
    enum class Kind : std::uint8_t {
        key,         // code and scan: what the BIOS would queue for the key
        ctrl_break,  // Ctrl-Break (or Ctrl-C noticed by the system)
        pointer,     // x, y: new pointer position on the 640 × 480 surface
        buttons,     // buttons: new driver button mask
        close,       // the player closed the window (or the process was asked to end)
    };
    Kind kind = Kind::key;
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    int x = 0;
    int y = 0;
    std::uint8_t buttons = 0;
};

// A key as the BIOS queues it; an extended key has code 0 and its scan code.
constexpr InputEvent key_event(std::uint8_t code, std::uint8_t scan) {
    return {.kind = InputEvent::Kind::key, .code = code, .scan = scan};
}

constexpr InputEvent ctrl_break_event() {
    return {.kind = InputEvent::Kind::ctrl_break};
}

// The player's pointer moved to (x, y); the buttons held changed to the driver's mask.
constexpr InputEvent pointer_event(int x, int y) {
    return {.kind = InputEvent::Kind::pointer, .x = x, .y = y};
}

constexpr InputEvent buttons_event(std::uint8_t mask) {
    return {.kind = InputEvent::Kind::buttons, .buttons = mask};
}

constexpr InputEvent close_event() {
    return {.kind = InputEvent::Kind::close};
}

// Where a host's input goes as it comes: the PC's hand-over (which keeps each event until the
// program takes it), or a host on the way there that watches it (a recording).
class InputSink {
  public:
    virtual ~InputSink() = default;
    // One event, after every event entered before it.
    virtual void enter(const InputEvent& event) = 0;
};

// Thrown by a host to end the run from below (the simulator's used-up script); the platform's
// entry treats it like any other end of the program, with this status.
struct HostStop {
    int status;
};

// A host's free room for the trace's bytes: a line goes in at next, and next moves past it, only
// while end - next holds the longest line; otherwise the line goes to Host::trace, which then
// takes in what was written in place and lends the room again.
struct TraceRoom {
    char* next = nullptr;
    char* end = nullptr;
};

class Host {
  public:
    virtual ~Host() = default;

    // Called once when a run starts, before anything else: the screen to show, and where the
    // input goes from now on, each event as the host finds it.
    virtual void attach(const Screen& screen, InputSink& input) = 0;

    // Microseconds since the run started, on a steady clock.
    virtual std::int64_t now_us() = 0;
    // The local time of day, for the random seed.
    virtual LocalTime local_time() = 0;

    // A poll of the keyboard or the pointer. idle: every platform call since the previous poll
    // was a poll too, so the program is waiting for input and nothing else.
    virtual void poll(bool idle) = 0;
    // Waits until the clock reaches deadline_us, keeping the host alive (input gathered).
    virtual void wait_until(std::int64_t deadline_us) = 0;
    // The program takes the input that has entered since it last took some: a hand-over point.
    // Input that a host hands over at its own points (a replay's) enters now.
    virtual void take_input() = 0;

    // Entering and leaving graphics mode; open_display false: no display can be opened.
    virtual bool open_display() = 0;
    virtual void close_display() = 0;

    virtual bool has_mouse() = 0;

    // The speaker's state from now on: a square wave of 1193181 / divisor Hz while on.
    virtual void speaker(bool on, std::uint16_t divisor) = 0;

    // Bytes for the PC's text screen (the terminal), line ends included.
    virtual void text_out(std::string_view bytes) = 0;

    // A created file has just been put in place under this name (the close of a DosFile). A
    // host that keeps files elsewhere as well (the page's store) keeps it now. Returns a DOS
    // error number, which becomes the close's outcome (0: kept).
    virtual int file_replaced(const std::string& path) {
        (void)path;
        return 0;
    }

    // One line per traced platform call, without its line end; only asked for when tracing().
    virtual bool tracing() const { return false; }
    virtual void trace(std::string_view line) { (void)line; }
    // Room where the trace may write its lines in place, each with its line end, instead of
    // handing them to trace(); nullptr (a host that looks at each line) lends none. See
    // TraceRoom.
    virtual TraceRoom* trace_room() { return nullptr; }
};

}  // namespace pelzak
