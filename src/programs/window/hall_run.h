// The window program's runs with a hall of fame: the run token asked for in a thread while the
// window opens, the best run's token kept beside its replay, the offer after a new best, and
// --submit from the command line.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host_kit/player_language.h"
#include "programs/window/hall_offer.h"
#include "runs/replay_run.h"
#include "runs/run_token.h"

namespace pelzak::sdl {

// How long the hall may take to give a token: the run goes on without one after that.
inline constexpr std::chrono::milliseconds token_limit{1500};
// How long a submission may take: the hall plays the replay before it answers.
inline constexpr std::chrono::milliseconds submission_limit{60'000};

// A token asked for in a thread of its own; the destructor waits for the thread, which ends
// within the token's time limit.
class TokenRequest {
  public:
    explicit TokenRequest(const std::string& hall_url);
    ~TokenRequest();
    TokenRequest(const TokenRequest&) = delete;
    TokenRequest& operator=(const TokenRequest&) = delete;

    // The token if it has come by now; never waits.
    std::optional<RunToken> arrived() const;

  private:
    struct Answer {
        std::mutex mutex;
        std::optional<RunToken> token;
    };
    std::shared_ptr<Answer> answer_ = std::make_shared<Answer>();
    std::thread thread_;
};

// The best run's replay and its token, as the keep folder holds them.
std::string best_replay_path(const std::string& keep_folder);
std::string best_token_path(const std::string& keep_folder);
// The file that keeps a replay's token: FILE.pzr's is FILE.token, another name's NAME.token.
std::string token_path_beside(const std::string& replay_file);

// The best run's replay's bytes now (before a run), to tell afterwards whether the run wrote it.
std::optional<std::string> read_best_replay(const std::string& keep_folder);

// After a run: whether it wrote a new best run's replay; where it did, its token is kept beside
// it (or a token of an older best removed). Empty error on success.
struct BestRunKept {
    BestRun run;
    std::string error;
};
BestRunKept keep_best_run(const std::string& keep_folder, const std::optional<std::string>& before,
                          const std::optional<RunToken>& token, const std::string& name);

// The best score's name in the settings file (code page 852) as UTF-8; empty where none.
std::string best_name(const std::string& settings_file, BestResultReader reader);

// pelzak --submit: sends the replay with its token (where one lies beside it) under the name,
// prints the answer, and gives the exit status.
inline constexpr int exit_submit_refused = 1;
inline constexpr int exit_submit_command_line = 2;
inline constexpr int exit_submit_unreadable = 3;
inline constexpr int exit_submit_unreachable = 4;
int submit_replay(Language language, const std::string& hall_url, const std::string& replay_file,
                  const std::string& name);

}  // namespace pelzak::sdl
