// What a frame of the window costs, measured side by side in one run on the real window (run it
// under an X server, as bench/present_figures.sh does): the whole window, as every frame was
// drawn before the changed tiles, against a game turn's frame and a pointer's step; then the CPU
// of this program and of the X server for 60 frames a second of a moving pointer, with frames of
// the changed areas and with whole frames. With --move-over, it moves the X pointer over the
// real pelzak's window instead and reports that program's and the X server's CPU.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/window/sdl_host.h"
#include "hosts/window/sdl_video.h"
#include "support/sim_run.h"

namespace {

using namespace pelzak;
using Clock = std::chrono::steady_clock;

// The main screen with a game under way, from the simulator.
pelzak::Screen game_screen() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "pelzak-present-figures";
    fs::create_directories(dir);
    fs::copy_file(PELZAK_BGI_FILE, dir / "EGAVGA.BGI", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "pelzak.ini", std::ios::binary)
        << "[Dzwiek]\r\nNie\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n0\r\n";
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const sim::SimRun run = sim::run_sim("key Enter\nwait 4000\nkey Up\nwait 2000\nclose\n");
    fs::current_path(previous);
    fs::remove_all(dir);
    return run.screen;
}

// A box filled in one colour, as the platform's drawing leaves it.
void paint(pelzak::Screen& s, PixelRect r, std::uint8_t colour) {
    for (int y = r.y; y < r.y + r.h; ++y)
        std::memset(&s.pixels[static_cast<std::size_t>(y) * screen_width + r.x], colour,
                    static_cast<std::size_t>(r.w));
    s.changes.mark(r);
    s.changes.settle(++s.generation);
}

double median_us(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds of each of count frames, each after step(i).
std::vector<double> time_frames(int count, const std::function<void(int)>& frame) {
    std::vector<double> us;
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        frame(i);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    return us;
}

// What a process's threads have used: seconds on a CPU, to the nanosecond, and the times they
// were put on a CPU (each wake-up is one), all threads and those beside the main one (the
// sound device's, the signals').
struct ThreadsUse {
    double seconds = 0;
    double others_seconds = 0;
    double others_runs = 0;
};

ThreadsUse threads_use(const std::string& pid) {
    ThreadsUse use;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + pid + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double run = 0;
        double waited = 0;
        double runs = 0;
        if (!(in >> run >> waited >> runs)) continue;
        use.seconds += run / 1e9;
        if (task.path().filename() != pid) {
            use.others_seconds += run / 1e9;
            use.others_runs += runs;
        }
    }
    return use;
}

double cpu_seconds(const std::string& pid) {
    return threads_use(pid).seconds;
}

// The X pointer moved over the area (root coordinates) at 60 steps a second for seconds, by the
// X server's test extension as a real mouse would: the program's and the X server's CPU meanwhile.
// PELZAK_MOVE_SECONDS sets how long (10 unless set): longer moves measure more finely.
int move_over(int x0, int y0, int w, int h, const std::string& program, const std::string& x) {
    Display* display = XOpenDisplay(nullptr);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    using MotionFn = int (*)(Display*, int, int, int, unsigned long);
    auto motion =
        xtst != nullptr ? reinterpret_cast<MotionFn>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    if (display == nullptr || motion == nullptr) {
        std::fprintf(stderr, "present_figures: no X display or no XTest\n");
        return 1;
    }
    const char* asked = std::getenv("PELZAK_MOVE_SECONDS");
    const int seconds = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 10;
    const ThreadsUse program0 = threads_use(program);
    const double x_0 = cpu_seconds(x);
    const auto start = Clock::now();
    for (int i = 0; i < 60 * seconds; ++i) {
        // Back and forth over the whole window, a few pixels a step.
        const int t = i % 240;
        const int along = t < 120 ? t : 240 - t;
        motion(display, -1, x0 + along * (w - 1) / 120, y0 + (i * 7) % h, 0);
        XFlush(display);
        std::this_thread::sleep_until(start + std::chrono::microseconds((i + 1) * 16'667));
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const ThreadsUse program1 = threads_use(program);
    const double p = (program1.seconds - program0.seconds) / wall * 100;
    const double xs = (cpu_seconds(x) - x_0) / wall * 100;
    std::printf(
        "pelzak, the pointer moving over its menu, 60 steps/s: program %.2f %%, X server "
        "%.2f %%, together %.2f %% of a core; the program's threads beside the main one "
        "%.3f %%, %.1f wake-ups/s\n",
        p, xs, p + xs, (program1.others_seconds - program0.others_seconds) / wall * 100,
        (program1.others_runs - program0.others_runs) / wall);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 8 && std::string(argv[1]) == "--move-over") {
        return move_over(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                         std::atoi(argv[5]), argv[6], argv[7]);
    }
    const std::string x_pid = argc > 1 ? argv[1] : "";
    pelzak::Screen screen = game_screen();
    sdl::SdlLibrary library;
    auto video = sdl::SdlVideo::open(sdl::WindowPlacement{});
    if (!video) {
        std::fprintf(stderr, "present_figures: no window (is DISPLAY set?)\n");
        return 1;
    }
    PointerView pointer{true, 300, 200};
    video->present(screen, pointer, false, true);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }

    constexpr int frames = 300;
    const auto whole =
        time_frames(frames, [&](int) { video->present(screen, pointer, false, true); });
    // A turn: the head's cell drawn, the tail's cell erased, the score written again.
    const auto turn = time_frames(frames, [&](int i) {
        const int c = i % 20;
        paint(screen, {22 * c + 10, 230, 20, 20}, 14);
        paint(screen, {22 * ((c + 10) % 20) + 10, 252, 20, 20}, 0);
        paint(screen, {520, 40, 80, 8}, static_cast<std::uint8_t>(i % 2 == 0 ? 15 : 14));
        video->present(screen, pointer, false, false);
    });
    const auto step = time_frames(frames, [&](int i) {
        pointer.x = 200 + i % 200;
        pointer.y = 150 + i % 100;
        video->present(screen, pointer, false, false);
    });
    std::printf("present, whole window (1280 x 960): median %.0f us\n", median_us(whole));
    std::printf("present, a game turn's changes:      median %.1f us\n", median_us(turn));
    std::printf("present, the pointer one step on:    median %.1f us\n", median_us(step));

    // The pointer moving over the window for a while, a frame every 1/60 s.
    auto moving = [&](bool whole_frames) {
        constexpr int seconds = 5;
        const std::string self = std::to_string(getpid());
        const double self0 = cpu_seconds(self);
        const double x0 = x_pid.empty() ? 0 : cpu_seconds(x_pid);
        const auto start = Clock::now();
        for (int i = 0; i < 60 * seconds; ++i) {
            pointer.x = 100 + (i * 3) % 400;
            pointer.y = 100 + (i * 2) % 300;
            video->present(screen, pointer, false, whole_frames);
            while (SDL_PollEvent(&e)) {
            }
            std::this_thread::sleep_until(start + std::chrono::microseconds((i + 1) * 16'667));
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double p = (cpu_seconds(self) - self0) / wall * 100;
        const double x = x_pid.empty() ? 0 : (cpu_seconds(x_pid) - x0) / wall * 100;
        std::printf(
            "frames of a pointer moving, 60 a second, %s: this program %.2f %%, X server "
            "%.2f %%, together %.2f %% of a core\n",
            whole_frames ? "whole frames " : "changed areas", p, x, p + x);
    };
    moving(false);
    moving(true);
    video.reset();

    // A frame in each scale mode, in a window that no whole factor fills (1000 x 750) and in
    // one of the X screen's size (as full screen would be): the picture at the whole factor that
    // fits, with black around it, beside the picture filling the window, filtered.
    for (const auto& [w, h] : {std::pair{1000, 750}, std::pair{1600, 1200}}) {
        for (const sdl::ScaleMode mode : {sdl::ScaleMode::whole, sdl::ScaleMode::fill}) {
            sdl::WindowPlacement placement;
            placement.width = w;
            placement.height = h;
            placement.scale_mode = mode;
            auto window = sdl::SdlVideo::open(placement);
            if (!window) return 1;
            window->present(screen, pointer, false, true);
            while (SDL_PollEvent(&e)) {
            }
            const auto whole_frame =
                time_frames(frames, [&](int) { window->present(screen, pointer, false, true); });
            const auto turn_frame = time_frames(frames, [&](int i) {
                const int c = i % 20;
                paint(screen, {22 * c + 10, 230, 20, 20}, 14);
                paint(screen, {22 * ((c + 10) % 20) + 10, 252, 20, 20}, 0);
                window->present(screen, pointer, false, false);
            });
            const auto step_frame = time_frames(frames, [&](int i) {
                pointer.x = 200 + i % 200;
                pointer.y = 150 + i % 100;
                window->present(screen, pointer, false, false);
            });
            std::printf(
                "%d x %d, %-5s: whole window median %.0f us, a game turn's changes %.1f us, the "
                "pointer one step on %.1f us\n",
                w, h, sdl::scale_mode_name(mode), median_us(whole_frame), median_us(turn_frame),
                median_us(step_frame));
        }
    }
    return 0;
}
