// After a run that stored a new best score: the offer to send it to the hall of fame, asked in
// a box of the window program's own (outside the game's screens), and the hall's answer told.
// Nothing is sent without the player's yes. The boxes and the sending are behind a seam.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host_kit/player_language.h"
#include "programs/window/hall_client.h"
#include "programs/window/player_message.h"

namespace pelzak::sdl {

struct BestRun {
    bool new_best = false;  // this run wrote the best run's replay
    std::string replay;     // its bytes
    std::string replay_file;
    std::optional<std::string> token;  // the run token whose time of day it took
    std::string name;                  // the best score's name, UTF-8
};

struct HallOfferSeam {
    std::function<bool(const PlayerMessage& question)> ask;  // true: the player said yes
    std::function<HallAnswer(const std::string& name, const std::string& replay,
                             const std::optional<std::string>& token)>
        send;
    std::function<void(const PlayerMessage& answer)> tell;
};

enum class HallOffer {
    not_offered,  // no hall, or no new best
    declined,
    sent,
};

HallOffer offer_best_run(Language language, const std::string& hall_url, const BestRun& run,
                         const HallOfferSeam& seam);

// The hall's answer in the player's words: the place, or why not.
PlayerMessage hall_answer_message(Language language, const HallAnswer& answer,
                                  const std::string& replay_file);

}  // namespace pelzak::sdl
