/*
 * Writes a screen to disk as a PNG and reads a PNG back as packed RGB bytes. Writing encodes the
 * whole picture in memory before the file is opened, so a failed encoding leaves the path
 * untouched. Reading takes two libpng steps over one PngReader: the header and the conversions
 * first, which fix the row size, then the rows, straight into the caller's vector.
 */
#include "hosts/sim/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host_kit/screen_png.h"

namespace pelzak::sim {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng's read structures, made and freed together.
class PngReader {
  public:
    PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_ != nullptr) info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    bool ok() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

  private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

bool write_screen_png(const std::string& path, const Screen& screen) {
    const std::string bytes = screen_png(screen);
    if (bytes.empty()) return false;
    const File file(std::fopen(path.c_str(), "wb"));
    // The closer ignores what fclose returns, so the flush is what brings out a write error still
    // held back by stdio's buffer, such as a full disk.
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
           std::fflush(file.get()) == 0;
}

namespace {

// libpng reports a fault by a long jump back to the setjmp, past any destructor: the two steps
// that may jump keep no C++ object of their own.
bool read_png_info(png_structp png, png_infop info, std::FILE* file) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    // Palette and low-depth gray grow to 8 bits, 16-bit samples drop to 8, alpha goes and gray
    // becomes three channels. The update has to follow these calls, as png_get_rowbytes then
    // reports the converted size: 1920 bytes for a row of 640 pixels.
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
    PngReader reader;
    if (!reader.ok() || !read_png_info(reader.png(), reader.info(), file.get())) return false;
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    const std::size_t row_bytes = png_get_rowbytes(reader.png(), reader.info());
    rgb.assign(row_bytes * height, 0);
    // libpng fills the rows through these pointers into rgb, so rgb must not be resized until the
    // read is done. If the read fails, rgb keeps its new size and whatever rows had arrived.
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &rgb[y * row_bytes];
    return read_png_rows(reader.png(), rows.data());
}

}  // namespace pelzak::sim
