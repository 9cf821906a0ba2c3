// Trace lines as the simulator writes them, for tests that expect a call with a text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace pelzak::test {

// A call with a text argument as the trace writes it: call_with_text("outtextxy 1 2", "a\"")
// gives outtextxy 1 2 "a\x22" (bytes outside 32 to 126, '"' and '\' as \xNN).
inline std::string call_with_text(std::string_view call, std::string_view bytes) {
    std::string out(call);
    out += " \"";
    for (unsigned char c : bytes) {
        if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + '"';
}

}  // namespace pelzak::test
