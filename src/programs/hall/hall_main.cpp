// pelzak-hall: the hall of fame's server. The front answers HTTP and queues the runs sent to it;
// the workers (threads here, or `pelzak-hall --worker` processes elsewhere on the same database)
// play each replay and store the runs that stand.
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "command_line.h"
#include "hall_key.h"
#include "migrations.h"
#include "open_database.h"
#include "os/own_folder.h"
#include "request_log.h"
#include "routes.h"
#include "worker.h"

namespace {

using namespace pelzak::hall;

// The simulator installed beside this program, or in its libexec folder.
std::string default_simulator() {
    std::error_code error;
    const std::filesystem::path folder = pelzak::own_program_folder();
    const std::filesystem::path beside = folder / "pelzak-sim";
    if (std::filesystem::exists(beside, error)) return beside.string();
    return (folder.parent_path() / "libexec" / "pelzak-hall" / "pelzak-sim").string();
}

sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

int serve(const Options& options) {
    const std::string simulator =
        options.simulator.empty() ? default_simulator() : options.simulator;
    if (access(simulator.c_str(), X_OK) != 0) {
        std::cerr << "pelzak-hall: cannot run the simulator " << simulator << " (--simulator)\n";
        return 1;
    }
    std::unique_ptr<Database> front_db = open_database(options.db);
    migrate(*front_db);

    Wakeup jobs;
    Wakeup answers;
    const Verifier verifier(simulator, options.limits);
    std::vector<std::thread> workers;
    WorkerSettings worker_settings;
    worker_settings.token_times = options.token_times;
    worker_settings.stale_after = options.limits.wall * 3;
    for (int i = 0; i < options.workers; ++i) {
        workers.emplace_back([&, i] {
            Worker worker([&] { return open_database(options.db); }, verifier, worker_settings,
                          jobs, answers,
                          [i](const std::string& line) {
                              log_line("worker " + std::to_string(i) + ": " + log_safe(line));
                          });
            worker.run();
        });
    }
    const auto stop_workers = [&] {
        jobs.stop();
        for (std::thread& worker : workers)
            worker.join();
    };

    if (!options.front) {
        log_line("pelzak-hall: " + std::to_string(options.workers) + " workers on " +
                 log_safe(options.db.substr(0, options.db.find(':'))));
        int signal_number = 0;
        const sigset_t set = ending_signals();
        sigwait(&set, &signal_number);
        stop_workers();
        return 0;
    }

    const TokenSigner signer(load_or_create_key(options.key_file));
    SharedStore store(std::move(front_db), [&] { return open_database(options.db); });
    SubmissionRules rules;
    rules.max_replay_bytes = options.max_replay_bytes;
    rules.tokens = options.tokens;
    rules.work_wait = options.limits.wall + std::chrono::seconds(10);
    Front front(store, signer, rules, jobs, answers);
    RouteSettings route_settings;
    route_settings.submissions_per_minute = options.submissions_per_minute;
    route_settings.trusted_proxy = options.trusted_proxy;
    Routes routes(front, store, signer, route_settings);

    httplib::Server server;
    // Submissions wait for their verification, so more threads than cores serve the requests.
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.set_payload_max_length(options.max_replay_bytes * 2 + 64 * 1024);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_keep_alive_timeout(5);
    server.set_tcp_nodelay(true);  // small answers go out at once, not after a delayed ACK
    routes.install(server);
    int port = options.port;
    if (port == 0) {
        port = server.bind_to_any_port(options.host);
        if (port < 0) port = 0;
    } else if (!server.bind_to_port(options.host, port)) {
        port = 0;
    }
    if (port == 0) {
        std::cerr << "pelzak-hall: cannot listen on " << options.host << ":" << options.port
                  << "\n";
        stop_workers();
        return 1;
    }
    std::cout << "pelzak-hall: listening on " << options.host << ":" << port << std::endl;

    std::thread signals([&] {
        int signal_number = 0;
        const sigset_t set = ending_signals();
        sigwait(&set, &signal_number);
        server.stop();
    });
    server.listen_after_bind();
    if (signals.joinable()) {
        // listen_after_bind returns only after stop(), which only the signal thread calls.
        signals.join();
    }
    stop_workers();
    return 0;
}

}  // namespace

int main(int argc, char** argv) try {
    // A closed connection and a file grown past its limit are errors to answer, not deaths.
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
    const sigset_t set = ending_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);

    const auto parsed = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << "pelzak-hall: " << error->message << "\n" << usage_text();
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::cout << usage_text();
        return 0;
    }
    try {
        return serve(options);
    } catch (const std::exception& e) {  // a database, key file or system that fails at start
        std::cerr << "pelzak-hall: " << e.what() << "\n";
    }
    return 1;
} catch (...) {
    return 1;
}
