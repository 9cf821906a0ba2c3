#include "pc/graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/dos_file.h"
#include "pc/font_8x8.h"
#include "pc/mouse.h"
#include "pc/own/machine_core.h"
#include "pc/own/module_side.h"
#include "pc/own/repeated_drawing.h"
#include "pc/own/trace.h"
#include "pc/process.h"
#include "pc/video_mode.h"

namespace pelzak {

namespace {

constexpr std::size_t max_text_bytes = 255;

struct GraphicsState {
    bool initialised = false;
    std::uint8_t colour = 15;
    int text_size = 1;
};

GraphicsState graphics;

// Every drawing call before initgraph ends the program, as the library did.
void require_graphics() {
    if (graphics.initialised) return;
    write_text("BGI Error: Graphics not initialized (use InitGraph)\r\n");
    end_program(exit_graphics_not_initialised);
}

// The library's coordinates are 16-bit integers.
std::int16_t as_coordinate(int v) {
    return static_cast<std::int16_t>(v);
}

// Every drawing call is one change of the screen; the pixels it wrote mark their tiles as they
// change, so redrawing what is already there (a game's whole snake, every turn) marks nothing.
void changed() {
    ++core().screen.generation;
}

void put_pixel(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return;
    Screen& screen = core().screen;
    std::uint8_t& p = screen.pixels[static_cast<std::size_t>(y) * screen_width + x];
    if (p == colour) return;
    p = colour;
    screen.changes.mark_on_screen(x, y, x, y);
}

// A long run through the C library's memset, whose vector stores beat the string instruction
// that the compiler would put in its place for a length it knows to be long.
[[gnu::noinline]] void fill_long(std::uint8_t* p, std::size_t count, std::uint8_t colour) {
    std::memset(p, colour, count);
}

// count pixels from p on in one colour; true when any of them had another. Short runs (a cell's
// 21 pixels) go eight at a time, as a string instruction's start costs more than they do; long
// ones (a cleared line) by memset, counted as changed.
bool fill_run(std::uint8_t* p, int count, std::uint8_t colour) {
    if (count > 64) {
        fill_long(p, static_cast<std::size_t>(count), colour);
        return true;
    }
    if (count < 8) {
        bool differs = false;
        for (int i = 0; i < count; ++i) {
            differs |= p[i] != colour;
            p[i] = colour;
        }
        return differs;
    }
    const std::uint64_t eight = colour * std::uint64_t{0x0101010101010101};
    std::uint64_t differs = 0;
    const auto put = [&](std::uint8_t* at) {
        std::uint64_t was = 0;
        std::memcpy(&was, at, sizeof was);
        differs |= was ^ eight;
        std::memcpy(at, &eight, sizeof eight);
    };
    for (int i = 0; i < count - 8; i += 8)
        put(p + i);
    put(p + count - 8);
    return differs != 0;
}

void horizontal(int x1, int x2, int y, std::uint8_t colour) {
    if (y < 0 || y >= screen_height) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, screen_width - 1);
    if (x1 > x2) return;
    Screen& screen = core().screen;
    if (fill_run(&screen.pixels[static_cast<std::size_t>(y) * screen_width + x1], x2 - x1 + 1,
                 colour))
        screen.changes.mark_on_screen(x1, y, x2, y);
}

void vertical(int x, int y1, int y2, std::uint8_t colour) {
    if (x < 0 || x >= screen_width) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max(y1, 0);
    y2 = std::min(y2, screen_height - 1);
    if (y1 > y2) return;
    Screen& screen = core().screen;
    std::uint8_t* p = &screen.pixels[static_cast<std::size_t>(x)];
    bool differs = false;
    for (int y = y1; y <= y2; ++y) {
        std::uint8_t& q = p[static_cast<std::size_t>(y) * screen_width];
        differs |= q != colour;
        q = colour;
    }
    if (differs) screen.changes.mark_on_screen(x, y1, x, y2);
}

// Bresenham over the whole line, both end points included; pixels off the screen are skipped,
// so a clipped line keeps the pixels it would have had on an endless surface. Each step goes one
// pixel along the longer axis, and one along the shorter whenever the error has passed zero.
void draw_line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    if (y1 == y2) return horizontal(x1, x2, y1, colour);
    if (x1 == x2) return vertical(x1, y1, y2, colour);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    const bool along_x = dx >= dy;
    const int longer = along_x ? dx : dy;
    const int shorter = along_x ? dy : dx;
    const int long_x = along_x ? sx : 0, long_y = along_x ? 0 : sy;
    const int short_x = along_x ? 0 : sx, short_y = along_x ? sy : 0;
    int x = x1;
    int y = y1;
    int error = 2 * shorter - longer;
    for (int i = 0; i <= longer; ++i) {
        put_pixel(x, y, colour);
        if (error > 0) {
            x += short_x;
            y += short_y;
            error -= 2 * longer;
        }
        error += 2 * shorter;
        x += long_x;
        y += long_y;
    }
}

std::string driver_file_path(std::string_view path) {
    std::string name(path);
    if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
    name += bgi_driver_file;
    return name;
}

// The driver file is ours: its signature line, then "version N". Opened as the settings file
// is: only a regular file, without waiting, its name in any case.
int check_driver_file(const std::string& name) {
    DosFile file;
    if (file.open_for_reading(name) != dos_error::none) return gr_file_not_found;
    char buffer[64] = {};
    std::size_t got = 0;
    const int error = file.read(buffer, sizeof buffer - 1, got);
    file.close();
    if (error != dos_error::none) return gr_file_not_found;
    const std::string_view content(buffer, got);
    const std::string version = "version " + std::to_string(bgi_version) + "\r\n";
    if (content.substr(0, bgi_signature.size()) != bgi_signature ||
        content.substr(bgi_signature.size(), version.size()) != version) {
        return gr_invalid_driver;
    }
    return 0;
}

// Each glyph row's pixels are written straight into the screen's row, size times over, and the
// row's tiles under the glyph marked once when any pixel changed.
void paint_text(int left, int top, std::string_view text, int size, std::uint8_t colour) {
    Screen& screen = core().screen;
    for (unsigned char c : text) {
        const Glyph& glyph = font_8x8[c];
        const int x0 = std::max(left, 0);
        const int x1 = std::min(left + 8 * size, screen_width) - 1;
        for (int row = 0; row < 8 && x0 <= x1; ++row) {
            const std::uint8_t bits = glyph[row];
            if (bits == 0) continue;
            for (int dy = 0; dy < size; ++dy) {
                const int y = top + row * size + dy;
                if (y < 0 || y >= screen_height) continue;
                std::uint8_t* pixels = &screen.pixels[static_cast<std::size_t>(y) * screen_width];
                bool differs = false;
                for (int column = 0; column < 8; ++column) {
                    if ((bits & (0x80 >> column)) == 0) continue;
                    const int from = left + column * size;
                    if (from >= x0 && from + size - 1 <= x1) {
                        for (std::uint8_t* p = pixels + from; p < pixels + from + size; ++p) {
                            differs |= *p != colour;
                            *p = colour;
                        }
                        continue;
                    }
                    for (int x = std::max(from, x0); x <= std::min(from + size - 1, x1); ++x) {
                        differs |= pixels[x] != colour;
                        pixels[x] = colour;
                    }
                }
                if (differs) screen.changes.mark_on_screen(x0, y, x1, y);
            }
        }
        left += 8 * size;
    }
}

void paint(const DrawCall& call, std::string_view text) {
    const int x1 = call.x1(), y1 = call.y1(), x2 = call.x2(), y2 = call.y2();
    const std::uint8_t c = call.colour();
    switch (call.kind()) {
        case DrawCall::Kind::line:
            draw_line(x1, y1, x2, y2, c);
            break;
        case DrawCall::Kind::rectangle:
            draw_line(x1, y1, x2, y1, c);
            draw_line(x2, y1, x2, y2, c);
            draw_line(x1, y2, x2, y2, c);
            draw_line(x1, y1, x1, y2, c);
            break;
        case DrawCall::Kind::text:
            paint_text(x1, y1, text, call.text_size(), c);
            break;
    }
    changed();
}

RepeatedDrawing repeats;

inline void draw(const DrawCall& call, std::string_view text = {}) {
    if (repeats.hold_back(call, text, paint)) [[likely]]
        return;
    paint(call, text);
}

}  // namespace

void reset_graphics() {
    graphics = GraphicsState{};
}

std::uint8_t drawing_colour() {
    return graphics.colour;
}

int text_size() {
    return graphics.text_size;
}

void end_drawing_pass() {
    repeats.end_pass(paint);
    Screen& screen = core().screen;
    screen.changes.settle(screen.generation);
}

void detectgraph(int& driver, int& mode) {
    driver = vga_driver;
    mode = vga_hi;
    trace_call("detectgraph", {driver, mode});
}

void initgraph(int& driver, int& mode, std::string_view path) {
    trace_call_text("initgraph", {driver, mode}, path);
    MachineCore& m = core();
    if (graphics.initialised) return;
    if (const int error = check_driver_file(driver_file_path(path)); error != 0) {
        driver = error;
        return;
    }
    if (!m.host->open_display()) {
        driver = gr_not_detected;
        return;
    }
    graphics = GraphicsState{};
    graphics.initialised = true;
    repeats.forget();
    m.screen.pixels.fill(0);
    m.screen.graphics_on = true;
    set_bios_video_mode(video_mode_vga_hi);
    m.screen.changes.mark(PixelRect{0, 0, screen_width, screen_height});
    changed();
    update_pointer();
}

void closegraph() {
    trace_call("closegraph");
    MachineCore& m = core();
    if (!graphics.initialised) return;
    graphics.initialised = false;
    m.screen.graphics_on = false;
    set_bios_video_mode(video_mode_text);
    update_pointer();
    end_drawing_pass();
    m.host->close_display();
}

void setcolor(int colour) {
    trace_call("setcolor", {colour});
    require_graphics();
    graphics.colour = static_cast<std::uint8_t>(colour & 0x0F);
}

void line(int x1, int y1, int x2, int y2) {
    trace_call("line", {x1, y1, x2, y2});
    require_graphics();
    draw(DrawCall(DrawCall::Kind::line, graphics.colour, 1, as_coordinate(x1), as_coordinate(y1),
                  as_coordinate(x2), as_coordinate(y2)));
}

void rectangle(int x1, int y1, int x2, int y2) {
    trace_call("rectangle", {x1, y1, x2, y2});
    require_graphics();
    draw(DrawCall(DrawCall::Kind::rectangle, graphics.colour, 1, as_coordinate(x1),
                  as_coordinate(y1), as_coordinate(x2), as_coordinate(y2)));
}

void outtextxy(int x, int y, std::string_view text) {
    if (text.size() > max_text_bytes) text = text.substr(0, max_text_bytes);
    trace_call_text("outtextxy", {x, y}, text);
    require_graphics();
    draw(
        DrawCall(DrawCall::Kind::text, graphics.colour,
                 static_cast<std::uint8_t>(graphics.text_size), as_coordinate(x), as_coordinate(y)),
        text);
}

void settextstyle(int font, int direction, int size) {
    trace_call("settextstyle", {font, direction, size});
    require_graphics();
    graphics.text_size = std::clamp(size, 1, 10);
}

}  // namespace pelzak
