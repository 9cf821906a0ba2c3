// The replay link's decoder on any text: it never crashes, never inflates past a replay's
// largest size, and what it reads it makes a link of again that reads to the same bytes. Its
// base64url takes only the one text that encodes the bytes, and any bytes come back from the
// link made of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "runs/replay_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace pelzak;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto decoded = decode_replay_link(text);
    if (const auto* bytes = std::get_if<std::string>(&decoded)) {
        if (bytes->size() > max_link_replay_bytes) std::abort();
        const auto again = decode_replay_link(encode_replay_link(*bytes));
        if (std::get_if<std::string>(&again) == nullptr || std::get<std::string>(again) != *bytes)
            std::abort();
    } else if (std::get<LinkError>(decoded).message.empty()) {
        std::abort();
    }

    if (const auto bytes = from_base64url(text); bytes && to_base64url(*bytes) != text)
        std::abort();

    const auto round = decode_replay_link(encode_replay_link(text));
    if (std::get_if<std::string>(&round) == nullptr || std::get<std::string>(round) != text)
        std::abort();
    return 0;
}
