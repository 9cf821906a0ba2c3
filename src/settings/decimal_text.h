// Numbers as the program shows and stores them: decimal, no blanks, no leading zeros.
#pragma once

#include <string>

namespace pelzak {

inline std::string decimal_text(long value) {
    return std::to_string(value);
}

}  // namespace pelzak
