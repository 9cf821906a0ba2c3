/*
 * Runs a program in its own process group and collects its standard output through a pipe.
 * run_child prepares everything the child needs, forks, and leaves the child's side to
 * become_child. The parent then reads until end of file, the deadline or too much output, and last
 * reaps the child, so that no zombie is left once the wait succeeds. Only a child that was not
 * killed here has its end and status taken from waitpid.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace pelzak::hall {
namespace {

// The limit, or the hard limit already set where that is lower (a child can only lower it).
void limit(int resource, rlim_t value) {
    rlimit current{};
    if (getrlimit(resource, &current) != 0) return;
    if (current.rlim_max != RLIM_INFINITY && current.rlim_max < value) value = current.rlim_max;
    // Soft and hard limit are set alike, so an unprivileged child cannot raise the soft one again.
    const rlimit wanted{value, value};
    setrlimit(resource, &wanted);
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_child(const std::string& program, std::vector<char*>& argv,
                               std::vector<char*>& envp, const std::string& folder, int output_fd,
                               const ChildLimits& limits) {
    setpgid(0, 0);
    const int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0 || dup2(null_fd, STDIN_FILENO) < 0 || dup2(output_fd, STDOUT_FILENO) < 0 ||
        dup2(null_fd, STDERR_FILENO) < 0 || chdir(folder.c_str()) != 0) {
        _exit(127);
    }
    // Closes whatever else the hall had open, so that the program inherits only its three standard
    // descriptors.
    const int highest = static_cast<int>(sysconf(_SC_OPEN_MAX));
    for (int fd = STDERR_FILENO + 1; fd < highest && fd < 65536; ++fd)
        close(fd);
    limit(RLIMIT_CPU, static_cast<rlim_t>(limits.cpu_seconds));
    if (limits.address_space_bytes > 0) limit(RLIMIT_AS, limits.address_space_bytes);
    limit(RLIMIT_FSIZE, limits.file_bytes);
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_NPROC, 256);
    // An ignored signal stays ignored across exec, and the hall's main ignores these two. With the
    // default action back, a write beyond the file size limit ends the child.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
}

}  // namespace

ChildResult run_child(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder, const ChildLimits& limits,
                      const std::vector<std::string>& environment) {
    ChildResult result;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until the fork. The arrays are
    // built here because allocating memory in the child of a threaded process could deadlock.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    std::array<int, 2> pipe_fds{};
    // Close-on-exec applies to both ends, but not to the copy that dup2 puts on the child's
    // standard output.
    if (pipe2(pipe_fds.data(), O_CLOEXEC) != 0) return result;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        return result;
    }
    if (pid == 0) become_child(program, argv, envp, folder, pipe_fds[1], limits);
    setpgid(pid, pid);  // as the child does, so that the kill below reaches its group either way
    // While the parent held a write end, read would never report end of file.
    close(pipe_fds[1]);

    const auto deadline = std::chrono::steady_clock::now() + limits.wall;
    bool killed = false;
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.end = ChildResult::End::out_of_time;
            killed = true;
            break;
        }
        pollfd readable{pipe_fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        // The deadline check at the head of the loop decides what a timeout means.
        if (ready == 0) continue;
        const ssize_t got = read(pipe_fds[0], buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the child closed its output: it has ended, or soon will
        result.output.append(buffer.data(), static_cast<std::size_t>(got));
        // Checked after appending, so output can pass the limit by up to one buffer: with 65536
        // allowed, at most 69632 bytes are held.
        if (result.output.size() > limits.output_bytes) {
            result.end = ChildResult::End::too_much_output;
            killed = true;
            break;
        }
    }
    close(pipe_fds[0]);
    if (killed) kill(-pid, SIGKILL);
    int status = 0;
    // A child that closed its output without ending still meets the wall-clock limit.
    for (;;) {
        // After a kill the wait may block, as the end is near; otherwise it only looks, so that
        // the deadline is still watched.
        const pid_t waited = waitpid(pid, &status, killed ? 0 : WNOHANG);
        if (waited == pid) break;
        if (waited < 0 && errno != EINTR) return result;
        if (waited == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(-pid, SIGKILL);
                killed = true;
                result.end = ChildResult::End::out_of_time;
            } else {
                // With no descriptor to watch, this is a sleep of 5 ms between looks.
                pollfd none{-1, 0, 0};
                poll(&none, 0, 5);
            }
        }
    }
    // The reason for the kill is already in end; the SIGKILL in status would only hide it.
    if (killed) return result;
    if (WIFEXITED(status)) {
        result.end = ChildResult::End::exited;
        result.status = WEXITSTATUS(status);
    } else {
        result.end = ChildResult::End::signalled;
        result.status = WTERMSIG(status);
    }
    return result;
}

}  // namespace pelzak::hall
