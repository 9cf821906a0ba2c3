#include "hosts/window/screenshot.h"

#include <png.h>
#include <sys/stat.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "host_kit/frame_compositor.h"
#include "os/whole_file.h"

namespace pelzak::sdl {

namespace {

constexpr std::size_t largest_user_dirs_file = 64 * 1024;

// libpng's write structures, made and freed together.
class PngWriter {
  public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
}

void flush_nothing(png_structp /*png*/) {}

// libpng reports a fault by a long jump back here, past any destructor: this step keeps no C++
// object of its own.
bool encode(png_structp png, png_infop info, png_bytep* rows, std::string* out) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, append_bytes, flush_nothing);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The simulator's settings, so that the same screen gives the same bytes: no row filter,
    // deflate's run-length strategy (the screen is long runs of a few colours).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// The value of a line 'XDG_PICTURES_DIR="$HOME/Pictures"', with $HOME put in; nothing where the
// line is not one.
std::optional<std::string> pictures_line(std::string_view line, const std::string& home) {
    constexpr std::string_view key = "XDG_PICTURES_DIR=";
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (!line.starts_with(key)) return std::nullopt;
    line.remove_prefix(key.size());
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.remove_suffix(1);
    if (line.size() < 2 || line.front() != '"' || line.back() != '"') return std::nullopt;
    line = line.substr(1, line.size() - 2);
    std::string folder;
    if (line.starts_with("$HOME")) {
        folder = home;
        line.remove_prefix(5);
    }
    // The file escapes '"', '\' and '$' with a backslash.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        folder += line[i];
    }
    if (folder.empty() || folder[0] != '/') return std::nullopt;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string screen_png(const Screen& screen) {
    // The picture as every host draws it, without the pointer; each pixel's fourth byte is a
    // filler that libpng leaves out of the RGB rows.
    std::vector<std::uint32_t> rgbx(static_cast<std::size_t>(screen_width) * screen_height);
    const FrameCompositor compositor(rgba_in_memory());
    compositor.draw_area(screen, PointerView{}, PixelRect{0, 0, screen_width, screen_height},
                         FrameTarget{rgbx.data(), screen_width, 1});
    std::vector<png_bytep> rows(screen_height);
    for (int y = 0; y < screen_height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&rgbx[static_cast<std::size_t>(y) * screen_width]);
    const PngWriter writer;
    std::string bytes;
    if (!writer.ok() || !encode(writer.png(), writer.info(), rows.data(), &bytes)) return {};
    return bytes;
}

std::string screenshot_folder(GetEnv get_env) {
    const char* home_value = get_env("HOME");
    const std::string home = home_value != nullptr ? home_value : "";
    const char* config_value = get_env("XDG_CONFIG_HOME");
    const std::string config = config_value != nullptr && config_value[0] == '/'
                                   ? std::string(config_value)
                                   : home + "/.config";
    std::string pictures = home + "/Pictures";
    if (const auto text = read_small_file(config + "/user-dirs.dirs", largest_user_dirs_file)) {
        std::string_view rest = *text;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
            if (const auto folder = pictures_line(line, home)) pictures = *folder;  // the last wins
        }
    }
    return pictures + "/Pelzak";
}

std::string screenshot_name(const std::tm& t) {
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), "pelzak-%04d-%02d-%02d-%02d%02d%02d.png",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name.data();
}

SavedScreenshot save_screenshot(const Screen& screen, const std::string& folder,
                                const std::tm& local) {
    SavedScreenshot saved;
    const std::string bytes = screen_png(screen);
    if (bytes.empty()) {
        saved.error = "cannot encode the picture";
        return saved;
    }
    if (std::string error = make_folders(folder); !error.empty()) {
        saved.error = error;
        return saved;
    }
    const std::string name = screenshot_name(local);
    const std::string stem = folder + "/" + name.substr(0, name.size() - 4);
    saved.path = stem + ".png";
    for (int n = 2; exists(saved.path); ++n) {
        if (n > 1000) {
            saved.error = "too many pictures named " + stem + "-N.png";
            return saved;
        }
        saved.path = stem + "-" + std::to_string(n) + ".png";
    }
    saved.error = replace_file(saved.path, bytes);
    return saved;
}

}  // namespace pelzak::sdl
