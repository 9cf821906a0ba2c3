/*
 * Writes whole dated lines to standard error, one thread at a time. Escaping is a separate step:
 * log_line writes what it is given, so callers pass outside text through log_safe first.
 */
#include "request_log.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "hall_page.h"
#include "worker.h"

namespace pelzak::hall {

void log_line(const std::string& line) {
    static std::mutex mutex;
    const std::string whole = utc_date(now_ms()) + " " + line + "\n";
    const std::scoped_lock lock(mutex);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

std::string log_safe(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a literal \x0A in the text becomes \x5Cx0A and cannot
        // pass for an escaped newline.
        if (b >= 0x20 && b < 0x7F && c != '\\') {
            out += c;
        } else {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02X", b);
            out += escaped.data();
        }
    }
    return out;
}

}  // namespace pelzak::hall
