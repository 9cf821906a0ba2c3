// Start to first frame, seen from the X server: the time from just before a program is started to
// the creation of its window (the first new top-level window of at least 640 × 480), to the
// window's mapping and to the first drawing in it (the first rectangle that the X DAMAGE
// extension reports changed and that holds a pixel other than black), for two or more programs
// started in turns, so that a shared machine's load falls on all of them alike. Each start is
// ended with SIGTERM, and waited for, before the next.
//
//   sdl_first_frame STARTS NAME COMMAND... [-- NAME COMMAND...]...
//
// Prints every start and then each program's medians, with the first drawing's lowest and
// highest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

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

// The DAMAGE extension's calls and its event, as libXdamage declares them; the library is
// loaded at run time, so that its headers need not be installed.
using DamageQuery = Bool (*)(Display*, int*, int*);
using DamageCreate = XID (*)(Display*, Drawable, int);
constexpr int damage_report_rectangles = 0;  // every damaged rectangle reported
struct DamageNotifyEvent {
    int type;
    unsigned long serial;
    Bool send_event;
    Display* display;
    Drawable drawable;
    XID damage;
    int level;
    Bool more;
    Time timestamp;
    XRectangle area;
    XRectangle geometry;
};

struct Program {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> created, mapped, drawn;
};

// Milliseconds from the start to the window's creation, to its mapping and to the first drawing
// in it; negative where it did not come.
struct Start {
    double created = -1;
    double mapped = -1;
    double drawn = -1;
};

// Whether a damaged area of the window holds a pixel other than black: the window's background,
// painted by the X server as it maps the window, is no frame of the program's.
bool drawn_in(Display* display, Window window, const XRectangle& area) {
    if (area.width == 0 || area.height == 0) return false;
    XImage* image =
        XGetImage(display, window, area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool drawn = false;
    for (int y = 0; y < image->height && !drawn; ++y)
        for (int x = 0; x < image->width && !drawn; ++x)
            drawn = (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return drawn;
}

Start first_frame(Display* display, DamageCreate create, int damage_event,
                  const std::vector<std::string>& command) {
    const auto started = Clock::now();
    auto since = [&] {
        return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    };
    Start times;
    const pid_t pid = start_quietly(command);
    if (pid < 0) return times;
    Window window = 0;
    XEvent event;
    while (times.drawn < 0 && next_event(display, event, 5000)) {
        if (event.type == CreateNotify && window == 0 && event.xcreatewindow.width >= 640 &&
            event.xcreatewindow.height >= 480) {
            times.created = since();
            window = event.xcreatewindow.window;
            create(display, window, damage_report_rectangles);
            XSync(display, False);
        } else if (event.type == MapNotify && event.xmap.window == window && times.mapped < 0) {
            times.mapped = since();
        } else if (event.type == damage_event) {
            // The time of the report, not of the look at its pixels.
            const double at = since();
            const auto& d = reinterpret_cast<const DamageNotifyEvent&>(event);
            if (d.drawable == window && drawn_in(display, window, d.area)) times.drawn = at;
        }
    }
    end_start(display, pid);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: sdl_first_frame STARTS NAME COMMAND... [-- NAME COMMAND...]\n");
        return 2;
    }
    const int starts = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (NamedCommand& c : named_commands(argc, argv, 2))
        programs.push_back(Program{std::move(c.name), std::move(c.command), {}, {}, {}});
    Display* display = XOpenDisplay(nullptr);
    void* library = dlopen("libXdamage.so.1", RTLD_NOW);
    auto query =
        library ? reinterpret_cast<DamageQuery>(dlsym(library, "XDamageQueryExtension")) : nullptr;
    auto create =
        library ? reinterpret_cast<DamageCreate>(dlsym(library, "XDamageCreate")) : nullptr;
    int event_base = 0;
    int error_base = 0;
    if (display == nullptr || query == nullptr || create == nullptr ||
        !query(display, &event_base, &error_base)) {
        std::fprintf(stderr, "sdl_first_frame: no X display or no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(ignore_x_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    for (int s = 0; s < starts; ++s) {
        for (Program& p : programs) {
            const Start t = first_frame(display, create, event_base, p.command);
            if (t.drawn < 0) {
                std::printf("%s: no frame\n", p.name.c_str());
                continue;
            }
            std::printf("%s: window created %.1f ms, mapped %.1f ms, first drawing %.1f ms\n",
                        p.name.c_str(), t.created, t.mapped, t.drawn);
            p.created.push_back(t.created);
            p.mapped.push_back(t.mapped);
            p.drawn.push_back(t.drawn);
        }
    }
    for (const Program& p : programs) {
        if (p.drawn.empty()) continue;
        const auto [lowest, highest] = std::minmax_element(p.drawn.begin(), p.drawn.end());
        std::printf(
            "%s: %zu starts, medians: created %.1f ms, mapped %.1f ms, first drawing %.1f ms "
            "(lowest %.1f, highest %.1f)\n",
            p.name.c_str(), p.drawn.size(), median(p.created), median(p.mapped), median(p.drawn),
            *lowest, *highest);
    }
    XCloseDisplay(display);
    return 0;
}
