/*
 * Turns the argument words into Options, or into a UsageError at the first word that does not fit.
 * The two flags are handled first, and each other option takes the word after it as its value.
 * Numbers go through number, which checks form and range, so the casts that follow cannot lose
 * anything. A repeated option overwrites its earlier value, and whatever is not given keeps the
 * default from Options.
 */
#include "command_line.h"

#include <charconv>

#include "open_database.h"

namespace pelzak::hall {
namespace {

// The whole text must be one decimal number from low to high, both included. from_chars skips no
// spaces and takes no plus sign, and the check of end refuses a rest, as in "12x". Empty text is
// an error too.
std::optional<long long> number(const std::string& text, long long low, long long high) {
    long long n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < low || n > high) {
        return std::nullopt;
    }
    return n;
}

}  // namespace

std::string usage_text() {
    return "usage: pelzak-hall [--listen ADDRESS:PORT] [--db sqlite:PATH | --db postgresql://...]\n"
           "                   [--key FILE] [--tokens required|optional] [--workers N] [--worker]\n"
           "                   [--simulator PATH] [--rate N] [--max-replay BYTES]\n"
           "                   [--verify-seconds N] [--verify-memory-mb N]\n"
           "                   [--token-slack-ms N] [--token-grace-s N] [--trusted-proxy "
           "ADDRESS]\n";
}

std::variant<Options, UsageError> parse_command_line(const std::vector<std::string>& arguments) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on, so a mistake later in the line is still reported instead of the
            // help.
            options.help = true;
            continue;
        }
        if (option == "--worker") {
            options.front = false;
            continue;
        }
        if (i + 1 >= arguments.size()) return UsageError{option + " needs a value"};
        // The next word is taken whatever it looks like: "--key --worker" names a key file
        // "--worker" and does not set the flag.
        const std::string& value = arguments[++i];
        const auto bad = [&] { return UsageError{"bad value for " + option + ": " + value}; };
        const auto count = [&](long long low, long long high) { return number(value, low, high); };
        if (option == "--listen") {
            // The last colon splits host from port, since an IPv6 address has colons of its own:
            // "[::1]:8080" gives "[::1]" and 8080. An empty host, as in ":8080", is refused.
            const std::size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0) return bad();
            const auto port = number(value.substr(colon + 1), 0, 65535);
            if (!port) return bad();
            options.host = value.substr(0, colon);
            // The brackets only keep address and port apart, so "[::1]" is stored as "::1".
            if (options.host.size() > 2 && options.host.front() == '[' &&
                options.host.back() == ']') {
                options.host = options.host.substr(1, options.host.size() - 2);
            }
            options.port = static_cast<int>(*port);
        } else if (option == "--db") {
            if (!is_database_url(value)) return bad();
            options.db = value;
        } else if (option == "--key") {
            options.key_file = value;
        } else if (option == "--simulator") {
            options.simulator = value;
        } else if (option == "--tokens") {
            if (value == "required") {
                options.tokens = TokenRule::required;
            } else if (value == "optional") {
                options.tokens = TokenRule::optional;
            } else {
                return bad();
            }
        } else if (option == "--workers") {
            const auto n = count(0, 256);
            if (!n) return bad();
            options.workers = static_cast<int>(*n);
        } else if (option == "--rate") {
            const auto n = count(0, 1000000);
            if (!n) return bad();
            options.submissions_per_minute = static_cast<int>(*n);
        } else if (option == "--max-replay") {
            // At least one byte and at most 64 MiB (67108864).
            const auto n = count(1, 64LL << 20);
            if (!n) return bad();
            options.max_replay_bytes = static_cast<std::size_t>(*n);
        } else if (option == "--verify-seconds") {
            const auto n = count(1, 3600);
            if (!n) return bad();
            // One number sets both limits: the wall clock also stops a child that sleeps and uses
            // no CPU time. The server derives its waiting times from the wall limit as well.
            options.limits.wall = std::chrono::seconds(*n);
            options.limits.cpu_seconds = static_cast<int>(*n);
        } else if (option == "--verify-memory-mb") {
            const auto n = count(0, 1 << 20);
            // 0 means no limit, while 1 to 15 are refused. The shift turns MiB into bytes: 16
            // becomes 16777216.
            if (!n || (*n > 0 && *n < 16)) return bad();
            options.limits.address_space_bytes = static_cast<std::size_t>(*n) << 20;
        } else if (option == "--token-slack-ms") {
            // Up to one day, in milliseconds.
            const auto n = count(0, 24LL * 3600 * 1000);
            if (!n) return bad();
            options.token_times.slack = std::chrono::milliseconds(*n);
        } else if (option == "--token-grace-s") {
            // Up to one week, in seconds.
            const auto n = count(0, 7LL * 24 * 3600);
            if (!n) return bad();
            options.token_times.grace = std::chrono::seconds(*n);
        } else if (option == "--trusted-proxy") {
            options.trusted_proxy = value;
        } else {
            return UsageError{"unknown option " + option};
        }
    }
    // Checked after the loop, so that the order of the two options does not matter. A front with 0
    // workers is allowed, because worker processes on the same database can do the verification.
    if (!options.front && options.workers == 0) {
        return UsageError{"--worker with --workers 0 has nothing to do"};
    }
    return options;
}

}  // namespace pelzak::hall
