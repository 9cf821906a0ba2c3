// The checks of a sent replay that need no playback: its size, that it is text, that it is this
// program version's, that the replay reader takes it, and that it was recorded to the run's end.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "judgement.h"

namespace pelzak::hall {

// Why the replay is refused, or nothing when it may be played.
std::optional<Refusal> refuse_replay(std::string_view replay, std::size_t max_bytes);

}  // namespace pelzak::hall
