#include "host_kit/screen_png.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "host_kit/frame_compositor.h"

namespace pelzak {

namespace {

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
    // The screen is long runs of a few colours: deflate's run-length strategy on the rows as
    // they are finds nearly all there is to find, at a quarter of the default's cost (the
    // default tries every row filter and searches for matches).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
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

}  // namespace pelzak
