// What the hall's tests share: a private folder, a program run to its end, a PostgreSQL cluster
// of the test's own, a running pelzak-hall, and runs recorded on the simulator.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pelzak::hall::test {

// A new empty folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

struct ProgramResult {
    int status = -1;  // the exit status, or -1 for a program that did not exit
    std::string output;
};

// Runs a program in a folder to its end, its standard output and error read together.
ProgramResult run_program(const std::vector<std::string>& command, const std::string& folder);

// A PostgreSQL cluster in a private folder, started by initdb and pg_ctl as an ordinary user
// (nobody, when the test runs as root) with its socket in that folder and no TCP port. Made
// once per test program; each test asks for a database of its own.
class PostgresCluster {
  public:
    // The cluster, or nothing where PostgreSQL's programs are not installed.
    static PostgresCluster* shared();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // The URL of a new empty database.
    std::string new_database();
    // Stops the server, cutting every connection, and starts it again.
    void restart();

  private:
    PostgresCluster(std::string bin, std::string folder);
    std::vector<std::string> as_owner(std::vector<std::string> command) const;

    std::string bin_;
    std::string folder_;
    int databases_ = 0;
};

// The database for a test: "sqlite" or "postgresql".
struct DatabaseChoice {
    std::string kind;
    // The URL, or nothing (the test skips) where the kind is not installed.
    std::optional<std::string> url(const TempFolder& folder) const;
};
inline void PrintTo(const DatabaseChoice& choice, std::ostream* out) {
    *out << choice.kind;
}

// pelzak-hall, started with the arguments and stopped at the end; ready when it has named its
// port on standard output.
class HallProcess {
  public:
    HallProcess(const std::vector<std::string>& arguments, const std::string& folder,
                std::optional<long> file_size_limit = std::nullopt);
    ~HallProcess();
    HallProcess(const HallProcess&) = delete;
    HallProcess& operator=(const HallProcess&) = delete;

    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    // Whether it still runs (it has not crashed).
    bool running();
    // What it logged on standard error so far.
    std::string log() const;
    // Sends SIGTERM and waits: its exit status, or -1 where it did not exit by itself.
    int stop();

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    int status_ = -1;
    std::string log_path_;
};

// pelzak-hall --worker ...: verification alone, stopped at the end.
class WorkerProcess {
  public:
    WorkerProcess(const std::vector<std::string>& arguments, const std::string& folder);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;

  private:
    pid_t pid_ = -1;
};

// The key that the tests' halls sign with, as its file holds it, and the key's bytes.
inline constexpr const char* test_key_hex =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
std::string test_key();

// A run recorded on the simulator from a script (the simulator's script language), started at
// the time of day `clock` (HH:MM:SS.cc) with the settings file `settings`.
std::string record_run(const std::string& script, const std::string& clock,
                       const std::string& settings);

}  // namespace pelzak::hall::test
