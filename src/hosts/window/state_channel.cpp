/*
 * Writes numbered, timed lines to a descriptor inherited through the environment. The constructor
 * accepts the descriptor or leaves fd_ at -1, which turns every later call into a no-op. Both
 * public calls end in write_line, which numbers the line and gives the channel up on a lasting
 * error.
 */
#include "hosts/window/state_channel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pelzak::sdl {

StateChannel::StateChannel() {
    const char* named = std::getenv("PELZAK_STATE_FD");
    if (named == nullptr || *named == '\0') return;
    const std::string_view text(named);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    // The whole text must be a number, so "3x" is refused; F_GETFL gives -1 for a descriptor that
    // is not open, so one test of flags covers both cases.
    const int flags = error == std::errc{} && end == text.data() + text.size() && fd >= 0
                          ? fcntl(fd, F_GETFL)
                          : -1;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        std::fprintf(stderr, "pelzak: PELZAK_STATE_FD=%s is no descriptor open for writing\n",
                     named);
        return;
    }
    // Neither a full pipe nor a program the game starts gets hold of the window.
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fd_ = fd;
}

StateChannel::~StateChannel() {
    if (fd_ >= 0) close(fd_);
}

void StateChannel::waiting_for_input() {
    write_line("");
}

void StateChannel::player_holds(std::uint64_t handover) {
    if (fd_ < 0) return;
    char tail[32];
    std::snprintf(tail, sizeof tail, " held %llu", static_cast<unsigned long long>(handover));
    write_line(tail);
}

void StateChannel::write_line(const char* tail) {
    if (fd_ < 0) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    char line[96];
    // The count goes up before the write, so a dropped line leaves a gap in the numbers. Even with
    // 20-digit numbers and a held tail the line stays under 96 bytes, so length never passes the
    // buffer.
    const int length = std::snprintf(
        line, sizeof line, "ready %llu %lld%s\n", static_cast<unsigned long long>(++count_),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()),
        tail);
    // A line up to PIPE_BUF bytes goes into a pipe whole or not at all.
    if (write(fd_, line, static_cast<std::size_t>(length)) < 0 && errno != EAGAIN &&
        errno != EINTR) {
        close(fd_);  // the reader is gone
        fd_ = -1;
    }
}

}  // namespace pelzak::sdl
