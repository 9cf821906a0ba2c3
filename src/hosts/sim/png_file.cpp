#include "hosts/sim/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host_kit/frame_compositor.h"

namespace pelzak::sim {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

enum class PngWay : std::uint8_t { read, write };

// libpng's two structures for one file, made and freed together.
template <PngWay way>
class PngStructs {
  public:
    PngStructs() {
        if constexpr (way == PngWay::read) {
            png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        } else {
            png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        }
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngStructs() {
        if constexpr (way == PngWay::read) {
            png_destroy_read_struct(&png_, &info_, nullptr);
        } else {
            png_destroy_write_struct(&png_, &info_);
        }
    }
    PngStructs(const PngStructs&) = delete;
    PngStructs& operator=(const PngStructs&) = delete;
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

bool write_screen_png(const std::string& path, const Screen& screen) {
    const File file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    // The picture as every host draws it, without the pointer; each pixel's fourth byte is a
    // filler that libpng leaves out of the RGB rows.
    std::vector<std::uint32_t> rgbx(static_cast<std::size_t>(screen_width) * screen_height);
    FrameCompositor compositor(rgba_in_memory());
    compositor.draw_area(screen, PointerView{}, PixelRect{0, 0, screen_width, screen_height},
                         FrameTarget{rgbx.data(), screen_width, 1});
    std::vector<png_bytep> rows(screen_height);
    for (int y = 0; y < screen_height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&rgbx[static_cast<std::size_t>(y) * screen_width]);

    PngStructs<PngWay::write> writer;
    if (!writer.ok()) return false;
    if (setjmp(png_jmpbuf(writer.png()))) return false;
    png_init_io(writer.png(), file.get());
    png_set_IHDR(writer.png(), writer.info(), screen_width, screen_height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The screen is long runs of a few colours: deflate's run-length strategy on the rows as
    // they are finds nearly all there is to find, at a quarter of the default's cost (the
    // default tries every row filter and searches for matches). The same screen gives the
    // same bytes on the same libraries.
    png_set_filter(writer.png(), PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(writer.png(), Z_RLE);
    png_write_info(writer.png(), writer.info());
    png_set_filler(writer.png(), 0, PNG_FILLER_AFTER);
    png_write_image(writer.png(), rows.data());
    png_write_end(writer.png(), nullptr);
    return std::fflush(file.get()) == 0;
}

namespace {

// libpng reports a fault by a long jump back to the setjmp, past any destructor: the two steps
// that may jump keep no C++ object of their own.
bool read_png_info(png_structp png, png_infop info, std::FILE* file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    return true;
}

bool read_png_rows(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

bool read_png_rgb(const std::string& path, std::vector<std::uint8_t>& rgb) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    PngStructs<PngWay::read> reader;
    if (!reader.ok() || !read_png_info(reader.png(), reader.info(), file.get())) return false;
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    const std::size_t row_bytes = png_get_rowbytes(reader.png(), reader.info());
    rgb.assign(row_bytes * height, 0);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &rgb[y * row_bytes];
    return read_png_rows(reader.png(), rows.data());
}

}  // namespace pelzak::sim
