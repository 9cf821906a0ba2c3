// The replay link's codec: base64url without padding around raw deflate, every damaged link
// refused with a sentence, nothing inflated past a replay's largest size, and the page's own
// links read to the bytes it packed.
#include "runs/replay_link.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <variant>

namespace pelzak {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string test_data = PELZAK_TEST_DATA;
const std::string tiny_replay =
    "pelzak-replay 1\nprogram pelzak 1.0\nmouse yes\nsettings none\nend 0\n";

// The deflate bytes of a link made here, for damaging them.
std::string packed_bytes(std::string_view bytes) {
    const std::string link = encode_replay_link(bytes);
    return from_base64url(std::string_view(link).substr(replay_link_fragment.size())).value();
}
std::string link_of_packed(std::string_view packed) {
    return std::string(replay_link_fragment) + to_base64url(packed);
}

// The decoded bytes, or the error's message prefixed with "error: ".
std::string decoded(std::string_view link) {
    auto got = decode_replay_link(link);
    if (const auto* error = std::get_if<LinkError>(&got)) return "error: " + error->message;
    return std::get<std::string>(got);
}

TEST(Base64url, EncodesAsTheStandardDoesWithoutPadding) {
    struct Vector {
        std::string bytes, text;
    };
    // RFC 4648's own vectors, and the two characters where base64url differs from base64.
    for (const Vector& v :
         {Vector{"", ""}, Vector{"f", "Zg"}, Vector{"fo", "Zm8"}, Vector{"foo", "Zm9v"},
          Vector{"foob", "Zm9vYg"}, Vector{"fooba", "Zm9vYmE"}, Vector{"foobar", "Zm9vYmFy"},
          Vector{"\xFB\xFF", "-_8"}, Vector{std::string("\0\0\0", 3), "AAAA"}}) {
        EXPECT_EQ(to_base64url(v.bytes), v.text) << v.text;
        EXPECT_EQ(from_base64url(v.text), v.bytes) << v.text;
    }
}

// Every byte value at every place of a group of three, there and back.
TEST(Base64url, EveryByteValueComesBack) {
    std::string bytes;
    for (int i = 0; i < 256 * 3 + 2; ++i)
        bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
    for (std::size_t length = bytes.size() - 3; length <= bytes.size(); ++length) {
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(from_base64url(to_base64url(part)), part) << length;
    }
}

TEST(Base64url, RefusesWhatNoEncodingGives) {
    for (const char* text : {"Zg=", "Zg==", "Z", "Zm9vY", "Zh", "Zm9", "Zm+v", "Zm/v", "Zm 9v"}) {
        EXPECT_FALSE(from_base64url(text).has_value()) << text;
    }
}

// One link of the tiny replay, in each form a player may paste.
struct LinkForm {
    const char* name;
    std::string before;  // what comes before the data
};

void PrintTo(const LinkForm& c, std::ostream* os) {
    *os << c.name;
}

class LinkForms : public ::testing::TestWithParam<LinkForm> {};

TEST_P(LinkForms, CarryTheReplaysBytes) {
    const std::string data = encode_replay_link(tiny_replay).substr(replay_link_fragment.size());
    EXPECT_EQ(decoded(GetParam().before + data), tiny_replay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkForms,
    ::testing::Values(LinkForm{"whole_address", "https://example.org/pelzak/#r="},
                      LinkForm{"address_with_query", "http://localhost:8000/?lang=pl#r="},
                      LinkForm{"file_address", "file:///home/ala/pelzak/index.html#r="},
                      LinkForm{"fragment", "#r="}, LinkForm{"fragment_without_hash", "r="}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged or foreign link, and a part of the sentence that says what is wrong.
struct DamagedLink {
    const char* name;
    std::string link;
    const char* said;
};

void PrintTo(const DamagedLink& c, std::ostream* os) {
    *os << c.name;
}

class DamagedLinks : public ::testing::TestWithParam<DamagedLink> {};

TEST_P(DamagedLinks, AreRefusedWithASentence) {
    const std::string got = decoded(GetParam().link);
    ASSERT_TRUE(got.starts_with("error: ")) << "decoded to " << got.size() << " bytes";
    EXPECT_NE(got.find(GetParam().said), std::string::npos) << got;
    EXPECT_EQ(got.find('\n'), std::string::npos) << got;
}

const std::string good_data = encode_replay_link(tiny_replay).substr(3);
const std::string good_packed = packed_bytes(tiny_replay);

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedLinks,
    ::testing::Values(
        DamagedLink{"a_file_name", "replays/last.pzr", "not a replay link"},
        DamagedLink{"address_without_fragment", "https://example.org/pelzak/", "no fragment"},
        DamagedLink{"foreign_fragment", "https://example.org/pelzak/#level=3",
                    "does not start with r="},
        DamagedLink{"no_data", "#r=", "no data after r="},
        DamagedLink{"padding", "#r=Zg==", "padding ('=')"},
        DamagedLink{"base64_plus", "#r=" + good_data.substr(0, 4) + "+" + good_data.substr(5),
                    "character 5 of the data is '+'"},
        DamagedLink{"line_end", "#r=" + good_data + "\n", "the byte 0x0A"},
        DamagedLink{"non_ascii", "#r=\xC5\xBC" + good_data, "the byte 0xC5"},
        DamagedLink{"length_one_past_four", "#r=" + good_data.substr(0, 4 * 3 + 1),
                    "no base64url text has"},
        DamagedLink{"bits_past_last_byte", "#r=Zh", "sets bits past its last byte"},
        DamagedLink{"invalid_block_type", link_of_packed("\x07"), "not raw deflate data"},
        DamagedLink{"zlib_header",
                    link_of_packed(std::string("\x78\x9C\x4B\x04\x00\x00\x62\x00\x62", 9)),
                    "not raw deflate data"},
        DamagedLink{"cut_short", link_of_packed(good_packed.substr(0, good_packed.size() - 3)),
                    "stops before its end"},
        DamagedLink{"cut_to_one_byte", link_of_packed(good_packed.substr(0, 1)),
                    "stops before its end"},
        DamagedLink{"trailing_bytes", link_of_packed(good_packed + "xy"), "2 bytes follow the end"},
        DamagedLink{"too_long_unread", "#r=" + std::string(max_link_data_chars + 1, '!'),
                    "longer than 1048576 characters"},
        DamagedLink{"deflate_bomb", encode_replay_link(std::string(max_link_replay_bytes + 1, 'a')),
                    "more than 3145728 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link of a few dozen KB that would inflate to 64 MiB: inflating stops at the limit.
TEST(ReplayLink, ADeflateBombStopsAtTheLimit) {
    const std::string link = encode_replay_link(std::string(std::size_t{64} << 20, '\0'));
    ASSERT_LT(link.size(), 100'000U);
    EXPECT_EQ(decoded(link),
              "error: the link's replay inflates to more than 3145728 bytes, more "
              "than any replay");
}

// A replay as large as a link may carry is taken whole.
TEST(ReplayLink, TakesAReplayOfTheLargestSize) {
    const std::string largest(max_link_replay_bytes, 'z');
    const std::string link = encode_replay_link(largest);
    ASSERT_LT(link.size(), max_link_data_chars);
    EXPECT_EQ(decoded(link), largest);
}

// The committed replays through their links: the bytes come back as they were, and the
// ten-minute game's link is as short as the page's figure says (about 3.4 KB).
TEST(ReplayLink, CommittedReplaysComeBackWhole) {
    for (const std::string name :
         {"golden/runs/window_long_game.pzr", "golden/runs/window_mouse_every_screen.pzr",
          "golden/runs/window_options_by_mouse.pzr", "golden/runs/window_options_dialog.pzr",
          "golden/runs/window_polish_best_score.pzr", "../fuzz/replay-seeds/ten_minute_game.pzr",
          "../fuzz/replay-seeds/program_line_with_bytes.pzr"}) {
        const std::string bytes = read_file(test_data + "/" + name);
        ASSERT_FALSE(bytes.empty()) << name;
        const std::string link = encode_replay_link(bytes);
        ASSERT_TRUE(link.starts_with("#r=")) << name;
        EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_",
                                         3),
                  std::string::npos)
            << name;
        EXPECT_EQ(decoded("https://example.org/pelzak/" + link), bytes) << name;
        if (name.find("ten_minute") != std::string::npos) {
            EXPECT_LT(link.size(), 4000U);
        }
    }
}

// A link that the page's script made (CompressionStream('deflate-raw') in Node.js) from the
// Polish best score's replay, committed as it came: other deflate makers' links read too.
TEST(ReplayLink, ThePagesLinkCarriesTheReplaysBytes) {
    std::string link = read_file(test_data + "/sim/page_made_link.txt");
    ASSERT_TRUE(link.ends_with("\n"));
    link.pop_back();
    EXPECT_EQ(decoded(link), read_file(test_data + "/golden/runs/window_polish_best_score.pzr"));
}

TEST(ReplayLink, TellsLinksFromFileNames) {
    for (const char* link : {"https://example.org/#r=AA", "http://x/", "file:///a.html#r=x",
                             "web+pelzak://x", "#r=", "r=abc"}) {
        EXPECT_TRUE(is_replay_link(link)) << link;
    }
    for (const char* file : {"last.pzr", "replays/best.pzr", "/tmp/r=1.pzr", "./r=x", "://x",
                             "1http://x", "my_site://x", "#level", ""}) {
        EXPECT_FALSE(is_replay_link(file)) << file;
    }
}

}  // namespace
}  // namespace pelzak
