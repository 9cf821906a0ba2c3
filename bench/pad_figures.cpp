// The window's pad beside its keyboard, in the same run of the real window (run it under an X
// server, as bench/pad_figures.sh does): the time from a press to its key in the BIOS queue for
// a key sent to the X server and for a button of SDL's virtual pad, both while the menu waits;
// how late a held direction's repeats reach the queue against the keyboard's typematic times;
// and the idle menu's wake-ups a second without a pad and with one plugged in.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host_kit/pad_rule.h"
#include "hosts/window/sdl_host.h"
#include "pc/platform.h"
#include "runs/run.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/main_screen.h"
#include "shell/program.h"
#include "virtual_pad.h"

namespace {

using namespace pelzak;

sdl::SdlHost* the_host = nullptr;

// Tells when the first drawing was shown.
class FirstDrawing final : public sdl::FrameWatch {
  public:
    void frame_done(std::int64_t done_us, std::uint64_t generation) override {
        if (shown_us < 0 && generation > 1) shown_us = done_us;
    }
    void came_back(std::int64_t /*now_us*/) override {}

    std::int64_t shown_us = -1;
};
FirstDrawing first_drawing;

struct Spread {
    double mean = 0;
    double median = 0;
    double worst = 0;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    Spread s;
    for (const double x : v)
        s.mean += x / static_cast<double>(v.size());
    s.median = v[v.size() / 2];
    s.worst = v.back();
    return s;
}

// The menu's way of waiting for a key: polls that find nothing, so that the host blocks until
// the press, made on another thread 20 ms and phase_us later, wakes it. Milliseconds from the
// press.
double press_to_queue(const std::function<void()>& press, std::int64_t phase_us) {
    std::atomic<std::int64_t> sent{-1};
    std::thread presser([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(20'000 + phase_us));
        sent.store(the_host->now_us());
        press();
    });
    while (!key_pressed()) {
    }
    const std::int64_t arrived = the_host->now_us();
    presser.join();
    while (key_pressed())
        read_key();
    return static_cast<double>(arrived - sent.load()) / 1000.0;
}

// The main thread's voluntary and involuntary context switches (each one a wake-up).
long switches() {
    long total = 0;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

// The main thread's CPU time in nanoseconds.
long long cpu_ns() {
    std::ifstream in("/proc/self/schedstat");
    long long ns = 0;
    in >> ns;
    return ns;
}

struct Idle {
    double wakeups = 0;  // a second
    double cpu_percent = 0;
};

// The menu left alone for seconds: its main thread's wake-ups a second and its CPU.
Idle idle_menu(int seconds) {
    const long before = switches();
    const long long cpu_before = cpu_ns();
    const std::int64_t end = the_host->now_us() + std::int64_t{seconds} * 1'000'000;
    while (the_host->now_us() < end)
        key_pressed();
    return {static_cast<double>(switches() - before) / seconds,
            static_cast<double>(cpu_ns() - cpu_before) / (seconds * 1e7)};
}

Window program_window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return 0;
    return info.info.x11.window;
}

void figures() {
    settings = Settings{};
    mouse_start_up();
    graphics_switch("start");
    load_settings();
    draw_main_screen();
    while (first_drawing.shown_us < 0)
        key_pressed();

    Display* display = XOpenDisplay(nullptr);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    using KeyFn = int (*)(Display*, unsigned, int, unsigned long);
    auto fake_key = xtest ? reinterpret_cast<KeyFn>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
    const Window window = program_window();
    if (display == nullptr || fake_key == nullptr || window == 0) {
        std::printf("no XTest or no window\n");
        end_program(1);
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    // SDL's game controllers start once the first frame is shown; the focus must have come.
    while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0 || SDL_GetKeyboardFocus() == nullptr)
        key_pressed();

    const Idle no_pad = idle_menu(3);

    pelzak::test::VirtualPad pad;
    while (!pad.opened_as_controller())
        key_pressed();
    const Idle with_pad = idle_menu(3);

    const KeyCode a = XKeysymToKeycode(display, XStringToKeysym("a"));
    std::vector<double> keys;
    std::vector<double> buttons;
    constexpr int count = 100;
    for (int i = 0; i < count; ++i) {
        // The presses come at phases spread over 10 ms, so that a press waits for the host's
        // next look at the pad as long as a player's would on average, whatever its interval.
        const std::int64_t phase_us = i * 797 % 10'000;
        keys.push_back(press_to_queue(
            [&] {
                fake_key(display, a, True, CurrentTime);
                fake_key(display, a, False, CurrentTime);
                XFlush(display);
            },
            phase_us));
        buttons.push_back(
            press_to_queue([&] { pad.set(SDL_CONTROLLER_BUTTON_A, true); }, phase_us));
        pad.set(SDL_CONTROLLER_BUTTON_A, false);
        while (!pad.seen(SDL_CONTROLLER_BUTTON_A, false))
            key_pressed();
    }
    const Spread k = spread(keys);
    const Spread b = spread(buttons);
    std::printf(
        "press to queue x %d (idle menu, blocked): key    mean %.3f ms, median %.3f ms, "
        "worst %.3f ms\n",
        count, k.mean, k.median, k.worst);
    std::printf(
        "press to queue x %d (idle menu, blocked): pad A  mean %.3f ms, median %.3f ms, "
        "worst %.3f ms\n",
        count, b.mean, b.median, b.worst);

    // A held direction: each repeat against its typematic time from the press's key.
    constexpr int repeats = 20;
    std::vector<double> late;
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    while (!key_pressed()) {
    }
    const std::int64_t pressed = the_host->now_us();
    while (key_pressed())
        read_key();
    for (int n = 0; n < repeats; ++n) {
        while (!key_pressed()) {
        }
        late.push_back(static_cast<double>(the_host->now_us() - pressed - pad_repeat_us(n)) /
                       1000.0);
        while (key_pressed())
            read_key();
    }
    pad.set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    const Spread r = spread(late);
    std::printf(
        "held D-pad x %d repeats, after its typematic time: mean %.3f ms, median %.3f ms, "
        "worst %.3f ms (from the first key's arrival)\n",
        repeats, r.mean, r.median, r.worst);
    std::printf(
        "idle menu, main thread: %.1f wake-ups/s and %.3f %% of a core without a pad, "
        "%.1f wake-ups/s and %.3f %% with one\n",
        no_pad.wakeups, no_pad.cpu_percent, with_pad.wakeups, with_pad.cpu_percent);
    XCloseDisplay(display);
    end_program(0);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    sdl::HostOptions options;
    options.frame_watch = &first_drawing;
    options.audio.enabled = false;
    sdl::SdlHost host(options);
    the_host = &host;
    return run_program(host, figures);
}
