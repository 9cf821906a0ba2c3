// A replay carried by a link: "#r=" and the replay file's bytes compressed with raw deflate, in
// base64url without padding, as the page shares a run (docs/REPLAY.md). The text is checked
// before anything is inflated, and inflating stops at a replay's largest size, so that no link
// makes a host hold more than a replay.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace pelzak {

inline constexpr std::string_view replay_link_fragment = "#r=";
// The longest data taken after "r="; a longer one is refused unread (as the page refuses it).
inline constexpr std::size_t max_link_data_chars = std::size_t{1} << 20;
// The most bytes a link's replay may inflate to: its settings line holds at most 1 MiB as hex.
inline constexpr std::size_t max_link_replay_bytes = std::size_t{3} << 20;

struct LinkError {
    std::string message;  // one line, saying what is wrong with the link
};

// Whether text is meant as a link rather than a file's name: an address with a scheme
// ("https://…"), or a fragment "#r=…" or "r=…" alone.
bool is_replay_link(std::string_view text);

// The replay's bytes that the link carries: from a whole address (its fragment after '#'), a
// fragment "#r=DATA" or "r=DATA". Damaged data (a character or length that base64url without
// padding does not give, deflate data that is not raw deflate, cut short or followed by more,
// a replay past max_link_replay_bytes) gives the error instead.
std::variant<std::string, LinkError> decode_replay_link(std::string_view link);

// The fragment "#r=DATA" that carries these bytes; empty only where zlib has no memory for it.
std::string encode_replay_link(std::string_view bytes);

// base64url (RFC 4648 section 5) without padding, and back: none for text that no such encoding
// gives (a stray character, padding, a length of 1 more than a multiple of 4, bits set past
// the last byte).
std::string to_base64url(std::string_view bytes);
std::optional<std::string> from_base64url(std::string_view text);

}  // namespace pelzak
