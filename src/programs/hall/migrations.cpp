#include "migrations.h"

#include <array>
#include <string>
#include <vector>

namespace pelzak::hall {
namespace {

// One step's statements. "{id}" stands for the column type of a key the database numbers itself.
struct Step {
    int version;
    std::vector<std::string_view> statements;
};

const std::array<Step, 1>& steps() {
    static const std::array<Step, 1> all{{
        {1,
         {
             // The accepted runs: what the hall's own playback found, and the replay itself.
             "CREATE TABLE runs ("
             " id {id} PRIMARY KEY,"
             " name TEXT NOT NULL,"
             " score INTEGER NOT NULL,"
             " level INTEGER NOT NULL,"
             " duration_ms BIGINT NOT NULL,"
             " submitted_ms BIGINT NOT NULL,"
             " replay TEXT NOT NULL,"
             " replay_sha256 TEXT NOT NULL UNIQUE,"
             " token_nonce TEXT UNIQUE)",
             "CREATE INDEX runs_by_level_score ON runs (level, score DESC, id)",
             "CREATE INDEX runs_by_score ON runs (score DESC, id)",
             // The verification queue: the front adds a job, a worker takes it and writes the
             // answer that the front sends back.
             "CREATE TABLE jobs ("
             " id {id} PRIMARY KEY,"
             " state TEXT NOT NULL,"
             " name TEXT NOT NULL,"
             " replay TEXT NOT NULL,"
             " replay_sha256 TEXT NOT NULL,"
             " token_nonce TEXT,"
             " token_issued_ms BIGINT,"
             " token_clock_cs BIGINT,"
             " submitted_ms BIGINT NOT NULL,"
             " claimed_ms BIGINT,"
             " answer_status INTEGER,"
             " answer TEXT)",
             "CREATE INDEX jobs_by_state ON jobs (state, id)",
         }},
    }};
    return all;
}

std::string for_dialect(std::string_view statement, Dialect dialect) {
    std::string text(statement);
    const std::string id = dialect == Dialect::postgresql ? "BIGSERIAL" : "INTEGER";
    for (std::size_t at = text.find("{id}"); at != std::string::npos; at = text.find("{id}")) {
        text.replace(at, 4, id);
    }
    return text;
}

}  // namespace

int schema_version() {
    return steps().back().version;
}

void migrate(Database& db) {
    db.query("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)", {});
    for (const Step& step : steps()) {
        Transaction transaction(db);
        if (db.dialect() == Dialect::postgresql) {
            // SQLite's BEGIN IMMEDIATE already keeps a second hall out; PostgreSQL needs a lock.
            db.query("LOCK TABLE schema_migrations IN EXCLUSIVE MODE", {});
        }
        const auto done = db.query("SELECT 1 FROM schema_migrations WHERE version = $1",
                                   {std::to_string(step.version)});
        if (!done.empty()) continue;
        for (const std::string_view statement : step.statements) {
            db.query(for_dialect(statement, db.dialect()), {});
        }
        db.query("INSERT INTO schema_migrations (version) VALUES ($1)",
                 {std::to_string(step.version)});
        transaction.commit();
    }
}

}  // namespace pelzak::hall
