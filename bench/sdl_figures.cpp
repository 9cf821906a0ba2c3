// The SDL host's figures, measured in the real window (run it under an X server, as
// bench/sdl_figures.sh does): start to first frame, delay_ms accuracy with the main screen shown
// and a game's drawing between the waits, and the time from a key press at the X server to the
// key in the platform's queue.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/sdl_host.h"
#include "pc/platform.h"
#include "runs/run.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "shell/main_screen.h"
#include "shell/program.h"

namespace {

using namespace pelzak;

sdl::SdlHost* the_host = nullptr;

// The host's moments that the figures time.
class Moments final : public sdl::FrameWatch {
  public:
    void frame_done(std::int64_t done_us, std::uint64_t generation) override {
        last_frame_us = done_us;
        if (first_drawing_us < 0 && generation > 1) first_drawing_us = done_us;
    }
    void came_back(std::int64_t now_us) override { returned_us = now_us; }

    std::int64_t first_drawing_us = -1;  // the first frame that showed a drawing
    std::int64_t returned_us = -1;       // the window's last return from away
    std::int64_t last_frame_us = -1;
};
Moments moments;
std::chrono::steady_clock::time_point started;

std::int64_t since_start_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 started)
        .count();
}

void report_delays(std::uint16_t ms, int count) {
    double total = 0;
    double worst = 0;
    for (int i = 0; i < count; ++i) {
        // A turn of a game: some drawing, then the wait, so that frames are presented meanwhile.
        setcolor(i % 2 == 0 ? 14 : 0);
        line(20, 20 + i % 400, 400, 20 + i % 400);
        const std::int64_t before = the_host->now_us();
        delay_ms(ms);
        const double error = (the_host->now_us() - before) / 1000.0 - ms;
        total += error;
        worst = std::max(worst, std::abs(error));
    }
    std::printf("delay_ms(%u) x %d: mean error %.3f ms, worst %.3f ms\n", ms, count, total / count,
                worst);
}

// The X window of the program's one SDL window.
Window program_window() {
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return 0;
    return info.info.x11.window;
}

void report_key_latency(int count) {
    Display* display = XOpenDisplay(nullptr);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    using KeyFn = int (*)(Display*, unsigned, int, unsigned long);
    auto fake_key = xtest ? reinterpret_cast<KeyFn>(dlsym(xtest, "XTestFakeKeyEvent")) : nullptr;
    const Window window = program_window();
    if (display == nullptr || fake_key == nullptr || window == 0) {
        std::printf("key to queue: no XTest or no window\n");
        return;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const KeyCode a = XKeysymToKeycode(display, XStringToKeysym("a"));
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        // The menu's way of waiting for a key: polls that find nothing, so the host blocks until
        // the key, sent from another thread 20 ms later, wakes it.
        std::atomic<std::int64_t> sent{-1};
        std::thread typist([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sent.store(the_host->now_us());
            fake_key(display, a, True, CurrentTime);
            fake_key(display, a, False, CurrentTime);
            XFlush(display);
        });
        while (!key_pressed()) {
        }
        const std::int64_t arrived = the_host->now_us();
        typist.join();
        latencies.push_back((arrived - sent.load()) / 1000.0);
        read_key();
    }
    std::sort(latencies.begin(), latencies.end());
    double total = 0;
    for (double l : latencies)
        total += l;
    std::printf(
        "key to queue x %d (idle menu, blocked): mean %.3f ms, median %.3f ms, worst %.3f ms\n",
        count, total / count, latencies[latencies.size() / 2], latencies.back());
    XCloseDisplay(display);
}

// Another window takes the focus, and gives it back a while later from a thread of its own (the
// program's own thread stands still while its window is away): the time from the window's return
// to its next frame.
void report_focus_return(int count) {
    Display* display = XOpenDisplay(nullptr);
    const Window window = program_window();
    if (display == nullptr || window == 0) {
        std::printf("focus return to frame: no window\n");
        return;
    }
    const Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    XMapWindow(display, other);
    XSync(display, False);
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
        std::thread back([display, window] {
            // Long enough for the host to see that its window went away.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
        });
        const std::int64_t returned_before = moments.returned_us;
        // The menu's waiting: it stands still while away, then the frame comes.
        while (moments.returned_us == returned_before ||
               moments.last_frame_us < moments.returned_us)
            key_pressed();
        back.join();
        latencies.push_back((moments.last_frame_us - moments.returned_us) / 1000.0);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("focus return to next frame x %d: median %.3f ms, worst %.3f ms\n", count,
                latencies[latencies.size() / 2], latencies.back());
    XDestroyWindow(display, other);
    XCloseDisplay(display);
}

void figures() {
    // The program's own start-up, up to the main screen.
    settings = Settings{};
    mouse_start_up();
    graphics_switch("start");
    load_settings();
    draw_main_screen();
    while (moments.first_drawing_us < 0)
        key_pressed();
    std::printf("start to first frame (from main): %.1f ms\n", since_start_us() / 1000.0);
    report_key_latency(100);
    report_focus_return(10);
    report_delays(50, 100);
    report_delays(450, 100);
    end_program(0);
}

}  // namespace

int main() {
    started = std::chrono::steady_clock::now();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
    sdl::HostOptions options;
    options.frame_watch = &moments;
    sdl::SdlHost host(options);
    the_host = &host;
    return run_program(host, figures);
}
