/*
 * Picks the database by the URL's prefix. A PostgreSQL URL is passed on whole, while a SQLite one
 * loses its prefix, so sqlite:hall.db opens hall.db; the bare prefix without a path is refused.
 */
#include "open_database.h"

#include "postgres_database.h"
#include "sqlite_database.h"

namespace pelzak::hall {
namespace {

constexpr std::string_view sqlite_prefix = "sqlite:";

bool is_postgresql(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

}  // namespace

bool is_database_url(const std::string& url) {
    return (url.starts_with(sqlite_prefix) && url.size() > sqlite_prefix.size()) ||
           is_postgresql(url);
}

std::unique_ptr<Database> open_database(const std::string& url) {
    if (is_postgresql(url)) return open_postgresql(url);
    if (!is_database_url(url)) throw StoreError("not a database URL: " + url);
    return open_sqlite(url.substr(sqlite_prefix.size()));
}

}  // namespace pelzak::hall
