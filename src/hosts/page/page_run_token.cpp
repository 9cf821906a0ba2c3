#include "hosts/page/page_run_token.h"

#include <emscripten.h>

#include <array>
#include <string_view>

// The token's text (ASCII) into buffer; its length, or 0 for none. The body is JavaScript,
// which the C++ formatter would break.
// clang-format off
EM_JS(int, pelzak_web_run_token, (char* buffer, int size), {
    var token = Module.pelzakPage.runToken ? Module.pelzakPage.runToken() : null;
    if (typeof token !== 'string' || token.length >= size) return 0;
    for (var i = 0; i < token.length; i++) HEAPU8[buffer + i] = token.charCodeAt(i) & 0x7f;
    return token.length;
});
// clang-format on

namespace pelzak::web {

std::optional<RunToken> page_run_token() {
    std::array<char, 256> text{};
    const int size = pelzak_web_run_token(text.data(), static_cast<int>(text.size()));
    if (size <= 0) return std::nullopt;
    return parse_run_token(std::string_view(text.data(), static_cast<std::size_t>(size)));
}

}  // namespace pelzak::web
