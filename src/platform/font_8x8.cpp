#include "platform/font_8x8.h"

namespace pelzak {

// Filled in by tools/ from the console font; see README.md.
const std::array<Glyph, 256> font_8x8{};

}  // namespace pelzak
