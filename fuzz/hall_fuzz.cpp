// The hall's checks of a sent run on any bytes: the player's name (up to the first line end) and
// the replay (the rest). Neither crashes; a name taken is short, clean text that reads back the
// same and shows no markup once escaped; a replay taken is one the replay reader takes whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "host_kit/utf8.h"
#include "player_name.h"
#include "replay_intake.h"
#include "runs/replay_file.h"

namespace {

void check_name(std::string_view text) {
    const auto checked = pelzak::hall::check_player_name(text);
    const auto* name = std::get_if<std::string>(&checked);
    if (name == nullptr) return;
    std::size_t characters = 0;
    for (std::string_view rest = *name; !rest.empty(); ++characters) {
        const auto decoded = pelzak::utf8::first_character(rest);
        if (decoded.length == 0 || decoded.character < 0x20) std::abort();
        rest.remove_prefix(decoded.length);
    }
    if (characters < 1 || characters > pelzak::hall::name_max_characters) std::abort();
    if (name->front() == ' ' || name->back() == ' ') std::abort();
    const auto again = pelzak::hall::check_player_name(*name);
    if (!std::holds_alternative<std::string>(again) || std::get<std::string>(again) != *name) {
        std::abort();
    }
    if (pelzak::hall::html_escaped(*name).find_first_of("<>\"'") != std::string::npos) std::abort();
}

void check_replay(std::string_view replay) {
    constexpr std::size_t limit = 4096;
    if (pelzak::hall::refuse_replay(replay, limit)) return;
    const auto parsed = pelzak::parse_replay(replay);
    if (replay.size() > limit || !std::holds_alternative<pelzak::Replay>(parsed) ||
        !std::get<pelzak::Replay>(parsed).status) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = text.find('\n');
    check_name(text.substr(0, line_end));
    check_replay(line_end == std::string_view::npos ? std::string_view()
                                                    : text.substr(line_end + 1));
    return 0;
}
