/*
 * Writes a run as text to the browser's store and reads back the replay the page was opened with;
 * a negative size there means none.
 */
#include "hosts/page/kept_replays.h"

#include "hosts/page/browser_calls.h"
#include "runs/replay_run.h"

namespace pelzak::web {

namespace {

bool store(const char* item, const std::string& bytes) {
    return pelzak_web_store_write(item, bytes.data(), static_cast<int>(bytes.size())) == 0;
}

}  // namespace

bool keep_replays(const Replay& run, const std::optional<std::string>& settings_now,
                  BestResultReader best_result) {
    const std::string text = format_replay(run);
    bool stored = store(last_replay_item, text);
    // The store call stands before && so that the best item is written even when the last one
    // failed.
    if (best_result_changed(best_result, run.settings, settings_now))
        stored = store(best_replay_item, text) && stored;
    return stored;
}

std::optional<std::string> replay_to_play() {
    const int size = pelzak_web_replay_size();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    pelzak_web_replay_read(bytes.data(), size);
    return bytes;
}

}  // namespace pelzak::web
