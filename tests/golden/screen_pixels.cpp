// Writes the pixels of a PNG picture as raw 8-bit RGB rows, so that a golden run's screen digest
// depends on what the screen shows and not on how the PNG encoder compressed it.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "hosts/sim/png_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_pixels PICTURE.png PIXELS.rgb\n");
        return 2;
    }
    std::vector<std::uint8_t> rgb;
    if (!pelzak::sim::read_png_rgb(argv[1], rgb)) {
        std::fprintf(stderr, "screen_pixels: cannot read %s as a PNG picture\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    out.flush();
    if (!out) {
        std::fprintf(stderr, "screen_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
