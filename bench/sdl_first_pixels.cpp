// Start to first picture, seen by reading the window's pixels: the time from just before a
// program is started to its window's mapping (the first new top-level window of at least
// 640 × 480) and then to the first look at the window's pixels that finds one other than black,
// for two or more programs started in turns, so that a shared machine's load falls on all of
// them alike. Unlike bench/sdl_first_frame.cpp this asks nothing of the program's window but
// its pixels: what a player sees is what is there to read. The pixels are read as a few rows
// across the window (every eighth of its height), over and over from the mapping on. Each start
// is ended with SIGTERM, and waited for, before the next.
//
//   sdl_first_pixels STARTS NAME COMMAND... [-- NAME COMMAND...]...
//
// Prints every start and then each program's medians, with the first picture's lowest and
// highest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "window_starts.h"

namespace {

using namespace pelzak::bench;
using Clock = std::chrono::steady_clock;

constexpr int rows_read = 8;
constexpr int give_up_ms = 5000;

struct Program {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> mapped, shown;
};

bool row_drawn(Display* display, Window window, int y, unsigned width) {
    XImage* image = XGetImage(display, window, 0, y, width, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool drawn = false;
    for (int x = 0; x < image->width && !drawn; ++x)
        drawn = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return drawn;
}

// Whether any of the rows read holds a pixel other than black.
bool picture_there(Display* display, Window window, unsigned width, unsigned height) {
    for (int i = 1; i < rows_read; ++i) {
        if (row_drawn(display, window, static_cast<int>(height * i / rows_read), width))
            return true;
    }
    return false;
}

// Milliseconds from the start to the window's mapping and to its first picture; negative where
// it did not come.
struct Start {
    double mapped = -1;
    double shown = -1;
};

Start first_picture(Display* display, const std::vector<std::string>& command) {
    const auto started = Clock::now();
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };
    Start times;
    const pid_t pid = start_quietly(command);
    if (pid < 0) return times;
    Window window = 0;
    unsigned width = 0;
    unsigned height = 0;
    XEvent event;
    while (times.mapped < 0 && next_event(display, event, give_up_ms)) {
        if (event.type == CreateNotify && window == 0 && event.xcreatewindow.width >= 640 &&
            event.xcreatewindow.height >= 480) {
            window = event.xcreatewindow.window;
            width = static_cast<unsigned>(event.xcreatewindow.width);
            height = static_cast<unsigned>(event.xcreatewindow.height);
        } else if (event.type == MapNotify && event.xmap.window == window) {
            times.mapped = since();
        }
    }
    while (times.mapped >= 0 && since() < give_up_ms) {
        // The time before the look: the picture was there by then at the latest.
        if (picture_there(display, window, width, height)) {
            times.shown = since();
            break;
        }
    }
    end_start(display, pid);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: sdl_first_pixels STARTS NAME COMMAND... [-- NAME COMMAND...]\n");
        return 2;
    }
    const int starts = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (NamedCommand& c : named_commands(argc, argv, 2))
        programs.push_back(Program{std::move(c.name), std::move(c.command), {}, {}});
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "sdl_first_pixels: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    for (int s = 0; s < starts; ++s) {
        for (Program& p : programs) {
            const Start t = first_picture(display, p.command);
            if (t.shown < 0) {
                std::printf("%s: no picture\n", p.name.c_str());
                continue;
            }
            std::printf("%s: window mapped %.1f ms, first picture %.1f ms\n", p.name.c_str(),
                        t.mapped, t.shown);
            p.mapped.push_back(t.mapped);
            p.shown.push_back(t.shown);
        }
    }
    for (const Program& p : programs) {
        if (p.shown.empty()) continue;
        const auto [lowest, highest] = std::minmax_element(p.shown.begin(), p.shown.end());
        std::printf(
            "%s: %zu starts, medians: mapped %.1f ms, first picture %.1f ms (lowest %.1f, "
            "highest %.1f)\n",
            p.name.c_str(), p.shown.size(), median(p.mapped), median(p.shown), *lowest, *highest);
    }
    XCloseDisplay(display);
    return 0;
}
