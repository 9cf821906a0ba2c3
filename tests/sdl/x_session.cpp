#include "x_session.h"

// Before Xlib, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "host_kit/pointer_arrow.h"

namespace pelzak::test {

namespace {

// A file that can't be opened reads as an empty string, so callers can't tell a missing file from
// an empty one.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool executable_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// The guard matters because kill() gives 0 and negative ids a wider meaning: -1, which a failed
// fork returns, would signal every process the user may signal. After SIGKILL the waitpid reaps
// the child, so no zombie remains and the process is really gone when this returns.
void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

bool xvfb_installed() {
    return executable_on_path("Xvfb");
}

VirtualDisplay::VirtualDisplay(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(ready[1]);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        // -displayfd: Xvfb picks a free display number and writes it there once it is ready.
        // -ardelay: no key repeats of its own, even when a loaded machine delays a test's key
        // release past the usual half second. -noreset: the server stays as it is when its last
        // client goes (a window manager restarting, the program between two starts), where a
        // reset would refuse connections for a moment and empty the window tree.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-ardelay", "60000", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    pollfd p{ready[0], POLLIN, 0};
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < give_up && poll(&p, 1, 200) >= 0) {
        if ((p.revents & (POLLIN | POLLHUP)) == 0) continue;
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        stop(pid_);
        pid_ = -1;
        return;
    }
    name_ = ":" + number;
}

bool weston_installed() {
    return executable_on_path("weston");
}

NestedWayland::NestedWayland(const VirtualDisplay& x, int width, int height) {
    if (!runtime_folder_.made()) return;
    runtime_dir_ = runtime_folder_.path().string();
    const std::string name = "pelzak-" + std::to_string(getpid());
    const std::string w = "--width=" + std::to_string(width);
    const std::string h = "--height=" + std::to_string(height);
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("DISPLAY", x.name().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        execlp("weston", "weston", "--backend=x11-backend.so", ("--socket=" + name).c_str(),
               "--idle-time=0", "--no-config", w.c_str(), h.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Ready once its socket is there: Weston makes it before it serves its first client, with
    // its shell loaded by then.
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0) return;
    inotify_add_watch(watch, runtime_dir_.c_str(), IN_CREATE | IN_MOVED_TO);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd p{watch, POLLIN, 0};
    while (access((runtime_dir_ + "/" + name).c_str(), F_OK) != 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) < 0) {
            close(watch);
            return;
        }
        char events[4096];
        if ((p.revents & POLLIN) != 0 && read(watch, events, sizeof events) < 0) break;
    }
    close(watch);
    socket_ = name;
}

NestedWayland::~NestedWayland() {
    stop(pid_);
}

// Meant for GameProcess, which clears WAYLAND_DISPLAY in the child and applies these settings
// afterwards.
std::vector<std::string> NestedWayland::environment() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_dir_,
            "SDL_VIDEODRIVER=wayland"};
}

VirtualDisplay::~VirtualDisplay() {
    stop(pid_);
}

int VirtualDisplay::run(const std::string& command, std::string* output) const {
    char scratch[] = "/tmp/pelzak-x-XXXXXX";
    const int fd = mkstemp(scratch);
    if (fd >= 0) close(fd);
    const std::string line =
        "DISPLAY=" + name_ + " LC_ALL=C.UTF-8 " + command + " >" + scratch + " 2>/dev/null";
    // The command keeps none of this process's descriptors beyond the standard three. A test
    // that runs the window's host in its own process starts commands from a second thread while
    // the host starts, and a library there (libdbus, finding no session bus) makes a pipe
    // without close-on-exec, starts a helper and reads until every writer has gone: a command
    // started in between held the pipe, and the host's start, until the command ended.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
    pid_t pid = -1;
    int raw = -1;
    if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), environ) ==
        0) {
        while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) *output = read_file(scratch);
    unlink(scratch);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

GameProcess::GameProcess(const std::string& program, const std::string& folder,
                         const std::string& display, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment)
    : folder_(folder) {
    std::vector<std::string> args{program, "--data-dir", folder};
    args.insert(args.end(), arguments.begin(), arguments.end());
    int state[2] = {-1, -1};
    if (pipe2(state, O_CLOEXEC) != 0) state[0] = state[1] = -1;
    pid_ = fork();
    if (pid_ == 0) {
        if (state[1] >= 0) {
            fcntl(state[1], F_SETFD, 0);  // the program's own, through exec
            setenv("PELZAK_STATE_FD", std::to_string(state[1]).c_str(), 1);
        }
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (display.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", display.c_str(), 1);
        }
        unsetenv("WAYLAND_DISPLAY");
        // Under the sanitizers: libdbus, which SDL uses with a window, keeps a buffer to the end.
        setenv("LSAN_OPTIONS", "print_suppressions=0:suppressions=" PELZAK_LSAN_SUPPRESSIONS, 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        for (const std::string& setting : environment) {
            const std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (state[1] >= 0) close(state[1]);
    state_fd_ = state[0];
}

GameProcess::~GameProcess() {
    if (!ended_) stop(pid_);
    if (state_fd_ >= 0) close(state_fd_);
}

bool GameProcess::read_lines(int timeout_ms) {
    if (state_fd_ < 0) return false;
    bool whole = false;
    pollfd p{state_fd_, POLLIN, 0};
    while (poll(&p, 1, whole ? 0 : timeout_ms) > 0) {
        char buffer[512];
        const ssize_t got = (p.revents & POLLIN) != 0 ? read(state_fd_, buffer, sizeof buffer) : 0;
        if (got <= 0) {
            // The program has ended: no line comes any more.
            close(state_fd_);
            state_fd_ = -1;
            break;
        }
        state_text_.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end = 0; (end = state_text_.find('\n')) != std::string::npos;) {
            unsigned long long count = 0;
            long long at_us = 0;
            unsigned long long held = 0;
            const int fields = std::sscanf(state_text_.c_str(), "ready %llu %lld held %llu", &count,
                                           &at_us, &held);
            if (fields >= 2) {
                ready_count_ = count;
                last_ready_us_ = at_us;
                held_at_ = fields == 3 ? std::optional<std::uint64_t>(held) : std::nullopt;
                whole = true;
            }
            state_text_.erase(0, end + 1);
        }
    }
    return whole;
}

bool GameProcess::wait_ready(int timeout_ms) {
    if (state_fd_ < 0) {
        // No program left to tell: the time goes by as a waiter would see it.
        poll(nullptr, 0, timeout_ms);
        return false;
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (read_lines(static_cast<int>(std::max<std::int64_t>(0, left.count())))) return true;
        if (left.count() <= 0 || state_fd_ < 0) return false;
    }
}

bool GameProcess::ready_after(SteadyTime since, int timeout_ms) {
    const std::int64_t since_us =
        std::chrono::duration_cast<std::chrono::microseconds>(since.time_since_epoch()).count();
    read_lines(0);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (last_ready_us_ <= since_us) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0 || state_fd_ < 0) return false;
        read_lines(static_cast<int>(left.count()));
    }
    return true;
}

bool wait_for(GameProcess& game, const std::function<bool()>& state, int timeout_ms) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (state()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        game.wait_ready(static_cast<int>(std::min<std::int64_t>(left.count(), 100)));
    }
}

std::optional<int> GameProcess::wait_exit(int timeout_ms) {
    if (pid_ <= 0 || ended_) return exit_status_;
    // A descriptor for the process that becomes readable when it ends.
    const int ends = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (ends >= 0) {
        pollfd p{ends, POLLIN, 0};
        const auto give_up =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                give_up - std::chrono::steady_clock::now());
            if (poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count()))) != 0 ||
                left.count() <= 0)
                break;
        }
        close(ends);
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    ended_ = true;
    if (WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
    return exit_status_;
}

std::string GameProcess::output() const {
    return read_file(folder_ + "/stdout.txt");
}

std::string GameProcess::errors() const {
    return read_file(folder_ + "/stderr.txt");
}

// The first visible window that xdotool's search finds, waiting up to seconds for one. xdotool
// ends at the first X error it meets, and a search meets one whenever a window it walks through
// is destroyed meanwhile (another program's window closing, a manager's frame going): such a
// search is made again while time is left.
std::string find_window(const VirtualDisplay& x, const std::string& query, int seconds) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              give_up - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) return "";
        std::string found;
        const std::string limit = std::to_string(static_cast<double>(left) / 1000.0);
        if (x.run("timeout " + limit + " xdotool search --sync --onlyvisible " + query, &found) ==
                0 &&
            !found.empty())
            return found.substr(0, found.find('\n'));
    }
}

std::string message_box(const VirtualDisplay& x, GameProcess& game, const std::string& title) {
    std::string id;
    wait_for(
        game,
        [&] {
            std::string tree;
            x.run("xwininfo -root -tree", &tree);
            const std::size_t at = tree.find("\"" + title + "\"");
            if (at == std::string::npos) return false;
            const std::size_t start = tree.rfind("0x", at);
            id = std::to_string(std::stoul(tree.substr(start, at - start), nullptr, 16));
            return true;
        },
        10'000);
    return id;
}

std::string other_window(const VirtualDisplay& x) {
    if (x.run("sh -c \"xmessage -name other -geometry 200x100+0+0 other >/dev/null 2>&1 &\"") != 0)
        return "";
    return find_window(x, "--classname '^other$'", 10);
}

std::string game_window(const VirtualDisplay& x) {
    // Its title says "paused" after the name where the window starts without the focus.
    return find_window(x, "--name '^Pelzak( |$)'", 20);
}

std::string window_list(const VirtualDisplay& x) {
    std::string tree;
    const int status = x.run("xwininfo -root -tree", &tree);
    if (status != 0) return "(xwininfo ended with status " + std::to_string(status) + ")";
    // The lines that name a window, without xwininfo's indentation.
    std::string list;
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find("0x");
        if (start == std::string::npos || line.find_first_not_of(' ') != start) continue;
        list += line.substr(start) + "\n";
    }
    return list.empty() ? "(none)" : list;
}

bool grab_window(const VirtualDisplay& x, const std::string& window, const std::string& scratch,
                 Picture& picture) {
    if (x.run("timeout 10 import -silent -window " + window + " -depth 8 ppm:" + scratch) != 0)
        return false;
    const std::string ppm = read_file(scratch);
    // P6, width, height, 255, one white space, then the pixels.
    std::istringstream header(ppm);
    std::string magic;
    int max = 0;
    header >> magic >> picture.width >> picture.height >> max;
    if (magic != "P6" || max != 255 || !header) return false;
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    const std::size_t size = static_cast<std::size_t>(picture.width) * picture.height * 3;
    if (ppm.size() < start + size) return false;
    picture.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                       ppm.begin() + static_cast<std::ptrdiff_t>(start + size));
    return true;
}

// On failure the returned image keeps its initial state; read is set only once the server has
// delivered a cursor.
PointerImage pointer_image(const VirtualDisplay& x) {
    PointerImage image;
    Display* display = XOpenDisplay(x.name().c_str());
    if (display == nullptr) return image;
    int event_base = 0;
    int error_base = 0;
    XFixesCursorImage* cursor = XFixesQueryExtension(display, &event_base, &error_base) != 0
                                    ? XFixesGetCursorImage(display)
                                    : nullptr;
    if (cursor != nullptr) {
        image.read = true;
        image.hot_x = cursor->xhot;
        image.hot_y = cursor->yhot;
        image.width = cursor->width;
        image.height = cursor->height;
        // Each pixel in an unsigned long, ARGB in its low 32 bits.
        const std::size_t count = static_cast<std::size_t>(cursor->width) * cursor->height;
        image.argb.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            image.argb.push_back(static_cast<std::uint32_t>(cursor->pixels[i]));
        // The pixels belong to the same allocation as the cursor, so they have to be copied before
        // this.
        XFree(cursor);
    }
    XCloseDisplay(display);
    return image;
}

PointerLook pointer_look(const PointerImage& image, int scale) {
    const bool clear = std::all_of(image.argb.begin(), image.argb.end(),
                                   [](std::uint32_t p) { return (p >> 24U) == 0; });
    if (image.read && clear) return PointerLook::nothing;
    if (!image.read || image.hot_x != 0 || image.hot_y != 0) return PointerLook::other;
    // The image's box may end after the arrow's last coloured column and row, or go on with clear
    // pixels: over both boxes, what it shows must be the arrow's.
    const int side = arrow_size * scale;
    const int width = std::max(side, image.width);
    const int height = std::max(side, image.height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const ArrowPixel a =
                x < side && y < side
                    ? arrow_pixels()[static_cast<std::size_t>((y / scale) * arrow_size + x / scale)]
                    : ArrowPixel::clear;
            const std::uint32_t want = a == ArrowPixel::black   ? 0xFF000000U
                                       : a == ArrowPixel::white ? 0xFFFFFFFFU
                                                                : 0U;
            const std::uint32_t shown =
                x < image.width && y < image.height
                    ? image.argb[static_cast<std::size_t>(y) * image.width + x]
                    : 0U;
            if (shown != want) return PointerLook::other;
        }
    }
    return PointerLook::arrow;
}

// Asks politely through the window manager protocol, so the program can run its own shutdown. True
// means only that the event was sent; use wait_exit to see the program end. The window string must
// be a number, as stoul throws on an empty one.
bool request_close(const VirtualDisplay& x, const std::string& window) {
    Display* display = XOpenDisplay(x.name().c_str());
    if (display == nullptr) return false;
    const Window id = std::stoul(window);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = id;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display, id, False, NoEventMask, &e) != 0;
    XCloseDisplay(display);
    return sent;
}

FakeInput::FakeInput(const VirtualDisplay& x) {
    display_ = XOpenDisplay(x.name().c_str());
    // libXtst comes with xdotool; its header need not be installed.
    library_ = dlopen("libXtst.so.6", RTLD_NOW);
    if (library_ == nullptr) return;
    motion_ = reinterpret_cast<MotionFn>(dlsym(library_, "XTestFakeMotionEvent"));
    button_ = reinterpret_cast<ButtonFn>(dlsym(library_, "XTestFakeButtonEvent"));
    key_ = reinterpret_cast<KeyFn>(dlsym(library_, "XTestFakeKeyEvent"));
    // Clearing motion_ when another function is missing lets this one pointer tell whether all
    // three were found.
    if (button_ == nullptr || key_ == nullptr) motion_ = nullptr;
}

FakeInput::~FakeInput() {
    // The display closes before the library is unloaded, because closing may call hooks that the
    // library has attached to the connection.
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
    if (library_ != nullptr) dlclose(library_);
}

// Takes window coordinates and converts them to root coordinates, so a window at (100, 50) and a
// point (10, 20) give (110, 70).
void FakeInput::move(const std::string& window, int x, int y) {
    auto* d = static_cast<Display*>(display_);
    int root_x = 0;
    int root_y = 0;
    Window child = 0;
    XTranslateCoordinates(d, std::stoul(window), DefaultRootWindow(d), x, y, &root_x, &root_y,
                          &child);
    motion_(d, -1, root_x, root_y, CurrentTime);
    // Requests sit in Xlib's buffer; XSync sends them and waits until the server has processed
    // them.
    XSync(d, False);
}

namespace {

// Sends one change of the devices and waits until the program has settled after it.
void paced(Display* d, GameProcess& program, const std::function<void()>& send,
           const std::string& what) {
    const SteadyTime before = std::chrono::steady_clock::now();
    send();
    XSync(d, False);
    if (!program.ready_after(before, 10'000))
        ADD_FAILURE() << "the program did not wait for input after " << what;
}

}  // namespace

void FakeInput::click(int button, GameProcess& program) {
    auto* d = static_cast<Display*>(display_);
    const auto b = static_cast<unsigned>(button);
    // What a press leads to may wait for the release, in a wait of the program's own.
    paced(
        d, program,
        [&] {
            button_(d, b, True, CurrentTime);
            button_(d, b, False, CurrentTime);
        },
        "a click");
}

void FakeInput::type(const std::vector<std::string>& keysyms, GameProcess& program) {
    auto* d = static_cast<Display*>(display_);
    int low = 0;
    int high = 0;
    XDisplayKeycodes(d, &low, &high);
    for (const std::string& name : keysyms) {
        KeySym sym = XStringToKeysym(name.c_str());
        KeyCode code = XKeysymToKeycode(d, sym);
        if (code == 0) {
            // The highest key code without a symbol takes this one.
            int per = 0;
            KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &per);
            for (int k = high; k >= low && code == 0; --k) {
                bool empty = true;
                for (int i = 0; i < per; ++i)
                    empty = empty && map[(k - low) * per + i] == NoSymbol;
                if (empty) code = static_cast<KeyCode>(k);
            }
            XFree(map);
            if (code == 0) continue;
            // The symbol in both shift levels: a capital stays a capital without Shift.
            KeySym both[2] = {sym, sym};
            XChangeKeyboardMapping(d, code, 2, both, 1);
        }
        // The new map reaches the program before the key; the release of a spare key gives the
        // program no event, so only the press is waited on.
        paced(
            d, program, [&] { key_(d, code, True, CurrentTime); }, name);
        key_(d, code, False, CurrentTime);
        XSync(d, False);
    }
}

}  // namespace pelzak::test
