#include "programs/sim/game_watch.h"

#include <string_view>

namespace pelzak::sim {

namespace {

// Every game starts with its countdown, which draws this label first; the score of the game
// before it is still the program's current score then.
constexpr std::string_view countdown_label = " outtextxy 100 225 \"Zaczynam odliczanie :\"";

bool names_settings_file(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() != 10) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c =
            name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (c != "pelzak.ini"[i]) return false;
    }
    return true;
}

}  // namespace

// The program loads its settings before it first looks for input: from then on the record
// holds what it read.
void GameWatch::look() {
    if (!start_) start_ = settings;
}

void GameWatch::poll(bool idle) {
    look();
    inner_.poll(idle);
}

void GameWatch::wait_until(std::int64_t deadline_us) {
    look();
    inner_.wait_until(deadline_us);
}

void GameWatch::take_input() {
    look();
    inner_.take_input();
}

int GameWatch::file_replaced(const std::string& path) {
    if (names_settings_file(path)) saved_ = settings;
    return inner_.file_replaced(path);
}

void GameWatch::trace(std::string_view line) {
    if (line.ends_with(countdown_label)) {
        run_ended();
        games_.push_back(GameResult{0, settings.level});
        in_game_ = true;
    }
    if (inner_.tracing()) inner_.trace(line);
}

void GameWatch::run_ended() {
    if (in_game_) games_.back().score = settings.score;
    in_game_ = false;
}

}  // namespace pelzak::sim
