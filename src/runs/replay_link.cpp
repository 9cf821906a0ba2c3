/*
 * Turns a replay's bytes into a link fragment and back: raw deflate data, written as base64url
 * without padding, after the tag #r=. Decoding passes through link_data, base64url_bytes and
 * inflate_raw in that order, and the first stage to fail ends it with a LinkError. Encoding
 * compresses, then calls to_base64url, and answers failure with an empty string. No state is kept
 * between calls, and the replay's own text is not parsed here.
 */
#include "runs/replay_link.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace pelzak {

namespace {

// A character's index is its six-bit value. value_of inverts this table by arithmetic, so the two
// must change together.
constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A character's value in the alphabet; -1 for any other.
int value_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Quotes a printable character and gives any other as hex, a space included (0x20), so that it can
// be seen in a message. The cast keeps bytes above 127 from turning negative where char is signed.
std::string shown(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 32 && byte < 127) return std::string("'") + c + "'";
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%02X", byte);
    return "the byte " + std::string(hex.data());
}

// The bytes, or what keeps the text from being base64url without padding.
std::variant<std::string, LinkError> base64url_bytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    // The low `held` bits of `bits` wait for a byte to fill. For "TWE", T (19) and W (22) make
    // 1238 in 12 bits: the top eight give 77, 'M', and 6 stays in four bits. E (4) makes 388 in
    // ten bits: 97, 'a', with two zero bits over.
    unsigned bits = 0;
    int held = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const int v = value_of(c);
        if (v < 0) {
            const std::string where = "character " + std::to_string(at + 1) + " of the data";
            if (c == '=') return LinkError{where + " is padding ('='), which a link leaves out"};
            return LinkError{where + " is " + shown(c) + ", not one of base64url's"};
        }
        bits = (bits << 6) | static_cast<unsigned>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xffU);
            bits &= (1U << held) - 1;
        }
    }
    // One character past a group of four brings only six bits, too few for a byte; two or three
    // bring one or two bytes.
    if (text.size() % 4 == 1) {
        return LinkError{"the data's length, " + std::to_string(text.size()) +
                         " characters, is one that no base64url text has: it is cut short or "
                         "has a character too many"};
    }
    // The encoder fills unused bits with zeros, so each byte string has just one spelling: "TQ" is
    // 'M', while "TR" leaves a 1 over and is refused.
    if (bits != 0) {
        return LinkError{
            "the data's last character sets bits past its last byte: the link "
            "is damaged"};
    }
    return bytes;
}

// One inflation of raw deflate data, ended however it ends.
class RawInflate {
  public:
    // Negative window bits select raw deflate, with no zlib header or checksum; RawDeflate must
    // use the same form.
    RawInflate() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~RawInflate() {
        if (ready_) inflateEnd(&stream_);
    }
    // zlib's internal state points back to its z_stream, and a copy would end the same state
    // twice.
    RawInflate(const RawInflate&) = delete;
    RawInflate& operator=(const RawInflate&) = delete;
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

// One compression into raw deflate data, at the best level (links are shared, so short is good).
class RawDeflate {
  public:
    RawDeflate() {
        ready_ = deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9,
                              Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~RawDeflate() {
        if (ready_) deflateEnd(&stream_);
    }
    RawDeflate(const RawDeflate&) = delete;
    RawDeflate& operator=(const RawDeflate&) = delete;
    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

std::variant<std::string, LinkError> inflate_raw(const std::string& packed) {
    RawInflate inflater;
    if (!inflater.ready()) return LinkError{"cannot start inflating the link's data"};
    z_stream& z = inflater.stream();
    // A link holds at most a MiB of text, far below what avail_in counts.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    std::array<char, 64 * 1024> chunk{};
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_out = static_cast<uInt>(chunk.size());
        const int result = inflate(&z, Z_NO_FLUSH);
        const std::size_t made = chunk.size() - z.avail_out;
        // Tested before the append and before the result is looked at, so `out` never grows past
        // the limit, however far a short input expands.
        if (out.size() + made > max_link_replay_bytes) {
            return LinkError{"the link's replay inflates to more than " +
                             std::to_string(max_link_replay_bytes) +
                             " bytes, more than any replay"};
        }
        out.append(chunk.data(), made);
        if (result == Z_STREAM_END) break;
        if (result == Z_DATA_ERROR) {
            return LinkError{std::string("the link's data is not raw deflate data (") +
                             (z.msg != nullptr ? z.msg : "damaged") + ")"};
        }
        if (result == Z_MEM_ERROR) return LinkError{"not enough memory to inflate the link"};
        // Z_BUF_ERROR: no progress. With room left for output, the input has run out.
        if (result == Z_BUF_ERROR || (z.avail_in == 0 && z.avail_out != 0)) {
            return LinkError{"the link's deflate data stops before its end: the link is cut short"};
        }
    }
    // inflate stops at the stream's own end and leaves whatever follows uncounted in avail_out but
    // still in avail_in.
    if (z.avail_in != 0) {
        return LinkError{std::to_string(z.avail_in) +
                         " bytes follow the end of the link's deflate data: the link is damaged"};
    }
    return out;
}

// The text after "r=", or what keeps the link from having one.
std::variant<std::string_view, LinkError> link_data(std::string_view link) {
    const std::string_view tag = replay_link_fragment.substr(1);  // "r="
    if (link.starts_with('#'))
        link.remove_prefix(1);
    else if (!link.starts_with(tag)) {
        if (!is_replay_link(link)) {
            return LinkError{
                "not a replay link: it is neither an address (https://…#r=…) nor "
                "a fragment #r=…"};
        }
        const std::size_t hash = link.find('#');
        if (hash == std::string_view::npos) {
            return LinkError{"the address carries no replay: it has no fragment #r=…"};
        }
        link.remove_prefix(hash + 1);
    }
    if (!link.starts_with(tag)) {
        return LinkError{"the link's fragment does not carry a replay: it does not start with r="};
    }
    link.remove_prefix(tag.size());
    if (link.empty()) return LinkError{"the link holds no data after r="};
    // Checked before decoding, so an overlong link costs no further work.
    if (link.size() > max_link_data_chars) {
        return LinkError{"the link's data is longer than " + std::to_string(max_link_data_chars) +
                         " characters, longer than any replay's"};
    }
    return link;
}

}  // namespace

// Judges the form alone: an address without a fragment passes too, which lets link_data give it a
// more exact message.
bool is_replay_link(std::string_view text) {
    if (text.starts_with(replay_link_fragment) || text.starts_with(replay_link_fragment.substr(1)))
        return true;
    // An address: a scheme (a letter, then letters, digits, '+', '-' or '.') and "://".
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const std::size_t colon = text.find("://");
    // An empty text has no "://", so text[0] is read only when it exists.
    if (colon == std::string_view::npos || colon == 0 || !letter(text[0])) return false;
    for (const char c : text.substr(0, colon)) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

std::variant<std::string, LinkError> decode_replay_link(std::string_view link) {
    const auto data = link_data(link);
    if (const auto* error = std::get_if<LinkError>(&data)) return *error;
    auto packed = base64url_bytes(std::get<std::string_view>(data));
    if (const auto* error = std::get_if<LinkError>(&packed)) return *error;
    return inflate_raw(std::get<std::string>(packed));
}

std::string to_base64url(std::string_view bytes) {
    std::string text;
    // The exact length, rounded up: 1, 2 and 3 bytes take 2, 3 and 4 characters.
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            n <<= 8;
            if (i + k < bytes.size()) n |= static_cast<unsigned char>(bytes[i + k]);
        }
        // A last group of one or two bytes writes one character more than it has bytes. Its absent
        // bytes count as zero: "Ma" gives 0x4D6100, then 19, 22 and 4, "TWE".
        const std::size_t left = bytes.size() - i;
        const std::size_t chars = left >= 3 ? 4 : left + 1;
        for (std::size_t k = 0; k < chars; ++k)
            text += alphabet[(n >> (18 - 6 * k)) & 63U];
    }
    return text;
}

// An empty text is valid and gives an empty string, not nullopt.
std::optional<std::string> from_base64url(std::string_view text) {
    auto bytes = base64url_bytes(text);
    if (auto* got = std::get_if<std::string>(&bytes)) return std::move(*got);
    return std::nullopt;
}

std::string encode_replay_link(std::string_view bytes) {
    // Half of uInt's range leaves room for deflateBound's result, which exceeds the input's size
    // and must fit avail_out.
    if (bytes.size() > std::numeric_limits<uInt>::max() / 2) return {};
    RawDeflate deflater;
    if (!deflater.ready()) return {};
    z_stream& z = deflater.stream();
    std::string packed(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    // The bound holds the whole output: one call finishes.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) return {};
    // Cuts the unused rest of the bound; left in, those zeros would follow the stream's end and
    // inflate_raw would refuse the link.
    packed.resize(z.total_out);
    return std::string(replay_link_fragment) + to_base64url(packed);
}

}  // namespace pelzak
