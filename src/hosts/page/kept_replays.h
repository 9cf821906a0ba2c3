// The page's replays in the browser's store, as the window keeps them in its folder: "last.pzr"
// for every run and "best.pzr" for a run that stored a new best result. Each item is replaced
// whole, so a reload or a second tab finds the one before or the new one, never a part.
#pragma once

#include <optional>
#include <string>

#include "runs/replay_file.h"
#include "runs/replay_run.h"

namespace pelzak::web {

inline constexpr const char* last_replay_item = "last.pzr";
inline constexpr const char* best_replay_item = "best.pzr";

// Stores the run recorded so far (a run still going is stored as cut) beside the settings
// file's bytes it has left; false when the store refused one of them.
// best_result reads the best result of a settings file's bytes.
bool keep_replays(const Replay& run, const std::optional<std::string>& settings_now,
                  BestResultReader best_result);

// The replay the page was opened to play; none when it was opened to play the game.
std::optional<std::string> replay_to_play();

}  // namespace pelzak::web
