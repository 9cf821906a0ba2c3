/*
 * Runs SQL on one SQLite connection and returns each row's values as text or null. Apart from
 * rollback, statements go through query, which prepares, binds, steps and finalizes them, and
 * failures are thrown as StoreError with SQLite's message. The connection is opened without
 * SQLite's own mutex, so two threads must not use it at once.
 */
#include "sqlite_database.h"

#include <sqlite3.h>

#include <memory>

namespace pelzak::hall {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

class SqliteDatabase final : public Database {
  public:
    explicit SqliteDatabase(const std::string& path) {
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(
            path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        // SQLite usually gives a handle even when opening fails. Taking it over before the check
        // lets fail read its message and then has it closed; a null handle means that there was no
        // memory for it.
        db_.reset(raw);
        if (opened != SQLITE_OK) fail("cannot open " + path);
        // Writers from other connections (workers) wait for each other instead of failing.
        sqlite3_busy_timeout(db_.get(), 10000);
        query("PRAGMA journal_mode=WAL", {});
        // SQLite keeps this setting per connection, so it is made at each opening, while WAL mode
        // stays with the file.
        query("PRAGMA foreign_keys=ON", {});
    }

    Dialect dialect() const override { return Dialect::sqlite; }
    // IMMEDIATE takes the write lock at the start, so a transaction waits here under the busy
    // timeout instead of failing at its first write after reading.
    void begin() override { query("BEGIN IMMEDIATE", {}); }
    void commit() override { query("COMMIT", {}); }
    // The result is ignored and query is not used, because an exception leaving a noexcept method
    // would end the program.
    void rollback() noexcept override {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw,
                               nullptr) != SQLITE_OK) {
            fail("cannot prepare a statement");
        }
        const std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(raw);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Values are matched by name, params[0] to $1. A name the statement does not use has
            // index 0 and is skipped; one used twice has a single index and is bound once.
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(raw, name.c_str());
            if (index == 0) continue;
            const int bound =
                params[i] ? sqlite3_bind_text(raw, index, params[i]->data(),
                                              static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                          : sqlite3_bind_null(raw, index);
            if (bound != SQLITE_OK) fail("cannot bind a value");
        }
        std::vector<Row> rows;
        for (;;) {
            const int stepped = sqlite3_step(raw);
            if (stepped == SQLITE_DONE) return rows;
            if (stepped != SQLITE_ROW) fail("a statement failed");
            Row row;
            const int columns = sqlite3_column_count(raw);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(raw, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    // The text must be fetched before its size: sqlite3_column_text may convert a
                    // number, and the size then counts the converted bytes.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, c));
                    row.emplace_back(std::string(text, sqlite3_column_bytes(raw, c)));
                }
            }
            rows.push_back(std::move(row));
        }
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw StoreError("sqlite: " + what + ": " +
                         (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
    }

    std::unique_ptr<sqlite3, CloseDb> db_;
};

}  // namespace

std::unique_ptr<Database> open_sqlite(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

}  // namespace pelzak::hall
