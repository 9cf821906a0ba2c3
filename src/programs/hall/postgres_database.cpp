/*
 * Runs statements over one libpqxx connection that lives as long as the object. Between begin and
 * commit or rollback, query works inside the open transaction; otherwise each statement takes
 * effect by itself. Failures in connecting, querying, beginning and committing come out as
 * StoreError, so callers need not know libpqxx. Nothing here locks, so threads must not use one
 * object at the same time.
 */
#include "postgres_database.h"

#include <pqxx/pqxx>

#include <memory>

namespace pelzak::hall {
namespace {

class PostgresDatabase final : public Database {
  public:
    explicit PostgresDatabase(const std::string& url) {
        try {
            connection_ = std::make_unique<pqxx::connection>(url);
        } catch (const std::exception& e) {
            throw StoreError(std::string("postgresql: cannot connect: ") + e.what());
        }
    }

    Dialect dialect() const override { return Dialect::postgresql; }

    // libpqxx allows one open transaction on a connection, so a begin before the last one has
    // ended throws.
    void begin() override {
        guarded([&] { work_ = std::make_unique<pqxx::work>(*connection_); });
    }
    void commit() override {
        guarded([&] {
            // If this throws, work_ stays set until rollback drops it.
            work_->commit();
            work_.reset();
        });
    }
    void rollback() noexcept override {
        try {
            if (work_) work_->abort();
        } catch (...) {  // NOLINT(bugprone-empty-catch): a lost connection has nothing to undo
        }
        // Outside the try, so that the connection is released even when the abort fails. With no
        // transaction open, the whole call does nothing.
        work_.reset();
    }

    std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) override {
        // Pointers into params, not copies; nullptr sends NULL. The texts go as C strings, so they
        // must hold no NUL byte, which refuse_replay ensures for replays.
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const Value& value : params)
            values.push_back(value ? value->c_str() : nullptr);
        std::vector<Row> rows;
        guarded([&] {
            const std::string text(sql);
            pqxx::result result;
            if (work_) {
                result = work_->exec_params(text, pqxx::prepare::make_dynamic_params(values));
            } else {
                // Commits the statement at once, and ends with this block, which leaves the
                // connection free for a later begin.
                pqxx::nontransaction once(*connection_);
                result = once.exec_params(text, pqxx::prepare::make_dynamic_params(values));
            }
            for (const pqxx::row& r : result) {
                Row row;
                for (const pqxx::field& f : r) {
                    if (f.is_null()) {
                        row.emplace_back(std::nullopt);
                    } else {
                        row.emplace_back(std::string(f.c_str(), f.size()));
                    }
                }
                rows.push_back(std::move(row));
            }
        });
        return rows;
    }

  private:
    // Rethrows what libpqxx throws as StoreError; rollback does without it because it must not
    // throw.
    template <typename F>
    void guarded(F&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            throw StoreError(std::string("postgresql: ") + e.what());
        }
    }

    // Declared before work_, so it is destroyed after it: a transaction must not outlive its
    // connection.
    std::unique_ptr<pqxx::connection> connection_;
    std::unique_ptr<pqxx::work> work_;
};

}  // namespace

std::unique_ptr<Database> open_postgresql(const std::string& url) {
    return std::make_unique<PostgresDatabase>(url);
}

}  // namespace pelzak::hall
