// Typed text as the PC's code page 852: what a character typed in the window puts in the queue.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pelzak::sdl {

class Cp852Text {
  public:
    Cp852Text();
    ~Cp852Text();
    Cp852Text(const Cp852Text&) = delete;
    Cp852Text& operator=(const Cp852Text&) = delete;

    // The code page 852 bytes of UTF-8 text, one per character; characters the code page lacks,
    // and malformed bytes, are left out.
    std::string from_utf8(std::string_view utf8);

  private:
    bool convert_one(std::string_view character, std::uint8_t& code);

    iconv_t converter_;
};

}  // namespace pelzak::sdl
