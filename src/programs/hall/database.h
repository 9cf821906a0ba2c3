// The hall's connection to its database, the same for SQLite and PostgreSQL: statements with
// numbered parameters ($1, $2, ...) that both read, values as text or NULL, and transactions.
// Every failure of the database (a damaged file, a full disk, a lost server) is a StoreError.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelzak::hall {

enum class Dialect { sqlite, postgresql };

using Value = std::optional<std::string>;
using Row = std::vector<Value>;

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Database {
  public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    virtual ~Database() = default;

    virtual Dialect dialect() const = 0;
    // A transaction that takes the database's write lock at once (SQLite's BEGIN IMMEDIATE), so
    // that two writers never meet halfway.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // The rows a statement gives; every value is bound as a parameter, never written into the text.
    virtual std::vector<Row> query(std::string_view sql, const std::vector<Value>& params) = 0;
};

// A transaction that is rolled back unless committed.
class Transaction {
  public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (!done_) db_.rollback();
    }
    void commit() {
        db_.commit();
        done_ = true;
    }

  private:
    Database& db_;
    bool done_ = false;
};

}  // namespace pelzak::hall
