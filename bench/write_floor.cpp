// The floor under a file the simulator writes: a new file of BYTES bytes, its room reserved
// whole at once, written from one buffer in 1 MiB writes: the least the system costs for those
// bytes (bench/sim_figures.sh).
//   write_floor FILE BYTES
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_floor FILE BYTES\n");
        return 2;
    }
    const unsigned long long total = std::strtoull(argv[2], nullptr, 10);
    const std::vector<char> block(1 << 20, 'x');
    const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    (void)::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(total));
    for (unsigned long long done = 0; done < total;) {
        const auto part =
            static_cast<std::size_t>(std::min<unsigned long long>(block.size(), total - done));
        if (::write(fd, block.data(), part) != static_cast<ssize_t>(part)) return 1;
        done += part;
    }
    return ::close(fd) == 0 ? 0 : 1;
}
