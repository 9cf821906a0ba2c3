// A private X server (Xvfb) for one test, and the real pelzak started on it in a game folder:
// keys and the mouse through xdotool, pictures of the window through ImageMagick's import.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/scratch_folder.h"

namespace pelzak::test {

// Whether Xvfb can be started here; the window tests skip where it cannot.
bool xvfb_installed();

class VirtualDisplay {
  public:
    // Starts Xvfb on a free display number with one screen of this size.
    VirtualDisplay(int width, int height);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool running() const { return !name_.empty(); }
    const std::string& name() const { return name_; }  // ":N"

    // Runs an X client command line with DISPLAY set; its exit status, its standard output.
    int run(const std::string& command, std::string* output = nullptr) const;

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// A Wayland compositor (Weston) in a window of the X server, with the X server's keyboard and
// pointer as its seat: the window's program talks Wayland only.
class NestedWayland {
  public:
    NestedWayland(const VirtualDisplay& x, int width, int height);
    ~NestedWayland();
    NestedWayland(const NestedWayland&) = delete;
    NestedWayland& operator=(const NestedWayland&) = delete;

    bool running() const { return !socket_.empty(); }
    // What a client needs in its environment: "WAYLAND_DISPLAY=..." and "XDG_RUNTIME_DIR=...".
    std::vector<std::string> environment() const;

  private:
    ScratchFolder runtime_folder_{"pelzak-wayland-"};
    pid_t pid_ = -1;
    std::string runtime_dir_;
    std::string socket_;
};

// Whether Weston can be started here.
bool weston_installed();

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel
};

// The program under test tells when it waits: its window shows the screen as the program left
// it and the program waits for input (a key, a click). GameProcess passes it a pipe's end in
// PELZAK_STATE_FD, and the window writes there a line "ready COUNT MICROSECONDS" each time it
// so settles: COUNT goes up by one a line, MICROSECONDS is the steady clock at the line
// (std::chrono::steady_clock here, CLOCK_MONOTONIC in both). No line comes while a game runs or
// a wait of the program's own goes on, nor twice for one settled state: a test waits on a line,
// then looks at the window (wait_for), never on a guessed sleep.
using SteadyTime = std::chrono::steady_clock::time_point;

class GameProcess {
  public:
    // Starts the program with folder as its game folder (--data-dir) and folder/config as its
    // config home, with DISPLAY naming display (unset when display is empty), then the other
    // arguments; environment holds "NAME=value" settings on top. PELZAK_STATE_FD names the
    // pipe that the ready lines come through.
    GameProcess(const std::string& program, const std::string& folder, const std::string& display,
                const std::vector<std::string>& arguments = {},
                const std::vector<std::string>& environment = {});
    ~GameProcess();  // kills the program if it still runs
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once the program ended within timeout_ms; nullopt if it still runs
    // (or was ended by a signal).
    std::optional<int> wait_exit(int timeout_ms);
    std::string output() const;  // what it wrote on standard output
    std::string errors() const;  // and on standard error

    // Waits up to timeout_ms for a ready line not read before; whether one came.
    bool wait_ready(int timeout_ms);
    // Waits up to timeout_ms for a ready line written after the moment since: the program has
    // settled again after it.
    bool ready_after(SteadyTime since, int timeout_ms);
    // How many ready lines have come so far.
    std::uint64_t ready_count() const { return ready_count_; }
    // A replay's player: the hand-over point the newest ready line says it holds the run at;
    // none when that line holds none.
    std::optional<std::uint64_t> held_at() const { return held_at_; }

  private:
    // Reads what the pipe holds, waiting up to timeout_ms for the first byte; whether a whole
    // line came.
    bool read_lines(int timeout_ms);

    pid_t pid_ = -1;
    std::optional<int> exit_status_;
    int state_fd_ = -1;  // the pipe's reading end
    std::string state_text_;
    std::uint64_t ready_count_ = 0;
    std::int64_t last_ready_us_ = -1;  // the newest line's steady clock
    std::optional<std::uint64_t> held_at_;
    std::string folder_;
    bool ended_ = false;
};

// Waits until state() holds, within timeout_ms, looking again at each ready line; while the
// program sends none (a game runs), at least every tenth of a second. Whether it held.
bool wait_for(GameProcess& game, const std::function<bool()>& state, int timeout_ms);

// The first visible window that `xdotool search --sync --onlyvisible QUERY` finds (its id), within
// seconds; empty when none came. A search that meets an X error (a window destroyed while it
// looks) is made again.
std::string find_window(const VirtualDisplay& x, const std::string& query, int seconds);

// The id of the message box titled title (as X's window tree shows it: xdotool's search does not
// match UTF-8 titles) once it shows, within 10 s, looking again at each ready line; empty when
// none came.
std::string message_box(const VirtualDisplay& x, GameProcess& game, const std::string& title);

// The program's window (its id, as xdotool gives it) once it shows, within 20 s; empty when none
// came.
std::string game_window(const VirtualDisplay& x);

// The display's windows as X's window tree lists them (id, title, class, size and place), one a
// line, for a failure's message: a window that was not found is told from one that never came.
std::string window_list(const VirtualDisplay& x);

// Opens a small window of another program (xmessage) at the display's top left corner, for a test
// that gives it the focus; its id once it shows, within 10 s, or empty.
std::string other_window(const VirtualDisplay& x);

// The window's picture, from import; false when it could not be taken.
bool grab_window(const VirtualDisplay& x, const std::string& window, const std::string& scratch,
                 Picture& picture);

// The X pointer as the server shows it now (XFixes): its hot spot and its image, row by row, as
// ARGB; read is false where it could not be read.
struct PointerImage {
    bool read = false;
    int hot_x = 0;
    int hot_y = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
PointerImage pointer_image(const VirtualDisplay& x);

// What an X pointer's image shows: the mouse driver's arrow with each pixel a square of scale ×
// scale, its tip the hot spot, in a box that may end after its last coloured column and row;
// nothing at all (every pixel clear); or something else.
enum class PointerLook { arrow, nothing, other };
PointerLook pointer_look(const PointerImage& image, int scale);

// Sends the window the window manager's close request, as its close button does.
bool request_close(const VirtualDisplay& x, const std::string& window);

// The X server's own test input (XTest), as real devices would give it: the pointer moved to a
// point of the window, a button clicked, keys typed by their key symbols ("Zabovedot"), those
// the keyboard lacks put on a spare key first. A click (press and release at once) and each
// key's press wait until the program has settled after them (its ready line): a key is held
// until the program has taken it. A failure is added where the program never settles.
class FakeInput {
  public:
    explicit FakeInput(const VirtualDisplay& x);
    ~FakeInput();
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    bool ready() const { return display_ != nullptr && motion_ != nullptr; }
    void move(const std::string& window, int x, int y);
    void click(int button, GameProcess& program);
    void type(const std::vector<std::string>& keysyms, GameProcess& program);

  private:
    using MotionFn = int (*)(void*, int, int, int, unsigned long);
    using ButtonFn = int (*)(void*, unsigned int, int, unsigned long);
    using KeyFn = int (*)(void*, unsigned int, int, unsigned long);

    void* display_ = nullptr;  // Display*, kept out of this header
    void* library_ = nullptr;
    MotionFn motion_ = nullptr;
    ButtonFn button_ = nullptr;
    KeyFn key_ = nullptr;
};

}  // namespace pelzak::test
