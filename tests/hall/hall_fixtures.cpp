/*
 * Sets up what the hall tests run against: temporary folders, a PostgreSQL cluster of their own,
 * child processes and recorded games. Commands that end by themselves go through run_program,
 * which collects their output and exit status, while HallProcess and WorkerProcess leave a server
 * or worker running until it is stopped. The cluster is started at most once per test process, and
 * each PostgreSQL test gets a new database in it. Destructors stop the children and remove the
 * folders, so a folder has to outlive the processes working in it.
 */
#include "hall_fixtures.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glob.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pelzak::hall::test {
namespace {

// The pointers lead into the strings of words, so words must stay alive and unchanged until exec.
// The closing null is how execv and execvp find the end of the list.
std::vector<char*> argv_of(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// Each pair of digits becomes one byte: "0aff" gives 0x0a and 0xff. A single digit left over at
// the end is dropped.
std::string hex_bytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hall-test-XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, so pattern holds the real path only after this
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs command in folder and waits for it to end. Status 126 means the folder could not be
// entered, 127 that the program could not be started, and -1 that a signal ended it.
ProgramResult run_program(const std::vector<std::string>& command, const std::string& folder) {
    std::vector<std::string> words = command;
    std::vector<char*> argv = argv_of(words);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        // With an empty standard input, a command that asks a question gets an end of file instead
        // of waiting for the terminal.
        const int null_fd = open("/dev/null", O_RDONLY);
        dup2(null_fd, STDIN_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent has to give up its own write end, or the read loop below would never see the end
    // of the output.
    close(fds[1]);
    ProgramResult result;
    char buffer[4096];
    // The output is drained before waitpid: a child that fills the pipe blocks until someone
    // reads, so waiting first could hang both sides.
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, got);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Returns null when no initdb is installed or no folder can be made, and that answer is kept for
// later calls. If the constructor throws, the static stays uninitialised and the next call tries
// again.
PostgresCluster* PostgresCluster::shared() {
    static std::unique_ptr<PostgresCluster> cluster = []() -> std::unique_ptr<PostgresCluster> {
        glob_t found{};
        std::string bin;
        if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &found) == 0) {
            // glob sorts its matches as text, so the last one is taken: with 14 and 16 installed,
            // that is 16.
            bin = std::filesystem::path(found.gl_pathv[found.gl_pathc - 1]).parent_path();
        }
        globfree(&found);
        if (bin.empty()) return nullptr;
        std::string pattern = "/tmp/hall-pg-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) return nullptr;
        return std::unique_ptr<PostgresCluster>(new PostgresCluster(bin, pattern));
    }();
    return cluster.get();
}

PostgresCluster::PostgresCluster(std::string bin, std::string folder)
    : bin_(std::move(bin)), folder_(std::move(folder)) {
    if (geteuid() == 0) {
        // PostgreSQL refuses to run as root: the cluster belongs to nobody.
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            throw std::runtime_error("cannot give the cluster's folder to nobody");
        }
    }
    // mkdtemp makes the folder with mode 0700. The server's socket lies in it, so other users need
    // to be able to enter.
    chmod(folder_.c_str(), 0755);
    // The server listens on no TCP address, only on a socket in folder_, so clusters of parallel
    // test processes cannot collide on a port. Syncing is off because the data never has to
    // survive a crash of the machine.
    const auto init =
        run_program(as_owner({bin_ + "/initdb", "-D", folder_ + "/data", "-U", "hall", "-A",
                              "trust", "-E", "UTF8", "--no-sync", "--no-locale"}),
                    "/");
    if (init.status != 0) throw std::runtime_error("initdb failed: " + init.output);
    // -w: pg_ctl returns once the server takes connections.
    const auto start = run_program(
        as_owner({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-l", folder_ + "/log", "-w", "-o",
                  "-k " + folder_ + " -c listen_addresses='' -c fsync=off", "start"}),
        "/");
    if (start.status != 0) {
        throw std::runtime_error("pg_ctl start failed: " + start.output +
                                 read_file(folder_ + "/log"));
    }
}

PostgresCluster::~PostgresCluster() {
    // The server must be gone before its files are removed. Immediate mode skips the orderly
    // shutdown, which would only tidy data about to be deleted.
    run_program(
        as_owner({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}),
        "/");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void PostgresCluster::restart() {
    // Fast mode drops open connections instead of waiting for clients to leave. pg_ctl reuses the
    // options of the previous start, so the socket stays in folder_.
    const auto restarted = run_program(as_owner({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-l",
                                                 folder_ + "/log", "-m", "fast", "-w", "restart"}),
                                       "/");
    if (restarted.status != 0)
        throw std::runtime_error("pg_ctl restart failed: " + restarted.output);
}

std::vector<std::string> PostgresCluster::as_owner(std::vector<std::string> command) const {
    if (geteuid() != 0) return command;
    command.insert(command.begin(), {"runuser", "-u", "nobody", "--"});
    return command;
}

std::string PostgresCluster::new_database() {
    const std::string name = "hall" + std::to_string(++databases_);
    const auto made = run_program({bin_ + "/createdb", "-h", folder_, "-U", "hall", name}, "/");
    if (made.status != 0) throw std::runtime_error("createdb failed: " + made.output);
    // The host is left empty before the slash and given as a parameter instead, since it is a
    // folder path: libpq then looks for the socket there.
    return "postgresql://hall@/" + name + "?host=" + folder_;
}

// Any kind other than "sqlite" means PostgreSQL; no value means that no cluster is available here.
std::optional<std::string> DatabaseChoice::url(const TempFolder& folder) const {
    if (kind == "sqlite") return "sqlite:" + folder.file("hall.db");
    PostgresCluster* cluster = PostgresCluster::shared();
    if (cluster == nullptr) return std::nullopt;
    return cluster->new_database();
}

HallProcess::HallProcess(const std::vector<std::string>& arguments, const std::string& folder,
                         std::optional<long> file_size_limit)
    : log_path_(folder + "/hall.log") {
    // Port 0 lets the system pick a free port, which is read back from the first line below.
    std::vector<std::string> words{PELZAK_HALL_BINARY, "--listen", "127.0.0.1:0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argv_of(words);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int log_fd = open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log_fd, STDERR_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(126);
        // Set in the child, so the limit holds for the hall and not for the test process.
        if (file_size_limit) {
            const rlimit limit{static_cast<rlim_t>(*file_size_limit),
                               static_cast<rlim_t>(*file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    // The first line names the port once the hall listens; an end of file means it has ended.
    std::string line;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(fds[0]);
    const std::size_t colon = line.rfind(':');
    if (line.find("listening on") != std::string::npos && colon != std::string::npos) {
        port_ = std::stoi(line.substr(colon + 1));
    }
}

HallProcess::~HallProcess() {
    stop();
}

// Can be called repeatedly: once the child has been reaped, here or in running, pid_ is -1 and the
// stored status is returned. This also keeps the destructor from signalling a process id that may
// since belong to another process.
int HallProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        const bool waited = waitpid(pid_, &status, 0) == pid_;
        status_ = waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }
    return status_;
}

bool HallProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Otherwise this call has reaped it, so its
    // status must be stored now for stop to return.
    if (waitpid(pid_, &status, WNOHANG) == 0) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
}

std::string HallProcess::log() const {
    return read_file(log_path_);
}

// Unlike HallProcess, returns right after the fork without waiting for a sign that the program is
// ready; both output streams go to worker.log.
WorkerProcess::WorkerProcess(const std::vector<std::string>& arguments, const std::string& folder) {
    std::vector<std::string> words{PELZAK_HALL_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = argv_of(words);
    const std::string log_path = folder + "/worker.log";
    pid_ = fork();
    if (pid_ == 0) {
        const int log_fd = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(log_fd, STDERR_FILENO);
        dup2(log_fd, STDOUT_FILENO);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
}

WorkerProcess::~WorkerProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::string test_key() {
    return hex_bytes(test_key_hex);
}

std::string record_run(const std::string& script, const std::string& clock,
                       const std::string& settings) {
    // The simulator runs inside this folder, which is why the names passed to it are relative. The
    // recording is read into memory before the folder is removed on return.
    const TempFolder folder;
    write_file(folder.file("EGAVGA.BGI"), read_file(PELZAK_BGI_FILE));
    write_file(folder.file("pelzak.ini"), settings);
    write_file(folder.file("run.script"), script);
    const auto result = run_program(
        {PELZAK_SIM_BINARY, "--script", "run.script", "--record", "run.pzr", "--clock", clock},
        folder.path());
    if (result.status != 0) {
        throw std::runtime_error("recording failed (" + std::to_string(result.status) +
                                 "): " + result.output);
    }
    return read_file(folder.file("run.pzr"));
}

}  // namespace pelzak::hall::test
