// Writes the pixels of a PNG picture as raw 8-bit RGB rows, so that a golden run's screen digest
// depends on what the screen shows and not on how the PNG encoder compressed it.
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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

// Reads the whole picture as RGB rows; false if the file is not a PNG that libpng can read.
bool read_rgb(std::FILE* in, std::vector<png_byte>& rgb) {
    PngReader reader;
    if (!reader.ok()) return false;
    if (setjmp(png_jmpbuf(reader.png()))) return false;
    png_init_io(reader.png(), in);
    png_read_info(reader.png(), reader.info());
    png_set_expand(reader.png());
    png_set_strip_16(reader.png());
    png_set_strip_alpha(reader.png());
    png_set_gray_to_rgb(reader.png());
    png_read_update_info(reader.png(), reader.info());
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    const std::size_t row_bytes = png_get_rowbytes(reader.png(), reader.info());
    rgb.assign(row_bytes * height, 0);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = &rgb[y * row_bytes];
    png_read_image(reader.png(), rows.data());
    png_read_end(reader.png(), nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_pixels PICTURE.png PIXELS.rgb\n");
        return 2;
    }
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(argv[1], "rb"));
    std::vector<png_byte> rgb;
    if (!in || !read_rgb(in.get(), rgb)) {
        std::fprintf(stderr, "screen_pixels: cannot read %s as a PNG picture\n", argv[1]);
        return 1;
    }
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(argv[2], "wb"));
    if (!out || std::fwrite(rgb.data(), 1, rgb.size(), out.get()) != rgb.size() ||
        std::fflush(out.get()) != 0) {
        std::fprintf(stderr, "screen_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
