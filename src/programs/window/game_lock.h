// One game per game folder: an advisory lock (flock) on a file in the folder, held for the whole
// run. The kernel lets go of it when the process ends in any way, so a copy that crashed never
// blocks the next start. The lock file is opened without following links: a link in its place
// is no lock of the program's, and the start says so instead of running unlocked.
#pragma once

#include <sys/types.h>

#include <string>

namespace pelzak::sdl {

inline constexpr const char* lock_file_name = "pelzak.lock";

class GameLock {
  public:
    enum class State { held, taken, failed };

    // Tries to take the lock of folder at once, without waiting.
    explicit GameLock(const std::string& folder);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // held: this run has the folder. taken: another copy runs there. failed: the lock could not
    // be taken for another reason (problem() says which); the run must not go on.
    State state() const { return state_; }
    // failed: what went wrong, naming the lock file.
    const std::string& problem() const { return problem_; }

    // taken: the process holding the lock, as the kernel's table of locks names it and only
    // where it has this very file open; 0 where none is found. A number written in a file proves
    // nothing: any process could have written it.
    pid_t holder() const;

  private:
    int fd_ = -1;
    State state_ = State::failed;
    std::string problem_;
};

}  // namespace pelzak::sdl
