// One game per game folder: an advisory lock (flock) on a file in the folder, held for the whole
// run. The kernel lets go of it when the process ends in any way, so a copy that crashed never
// blocks the next start.
#pragma once

#include <sys/types.h>

#include <string>

namespace pelzak::sdl {

inline constexpr const char* lock_file_name = "pelzak.lock";

class GameLock {
  public:
    enum class State { held, taken, not_possible };

    // Tries to take the lock of folder at once, without waiting.
    explicit GameLock(const std::string& folder);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    // held: this run has the folder. taken: another copy runs there. not_possible: the lock file
    // can be neither made nor opened (a read-only folder): the run goes on without the lock.
    State state() const { return state_; }
    // taken: the process that holds the lock, as it wrote itself in the file; 0 unknown.
    pid_t holder() const { return holder_; }

  private:
    int fd_ = -1;
    State state_ = State::not_possible;
    pid_t holder_ = 0;
};

}  // namespace pelzak::sdl
