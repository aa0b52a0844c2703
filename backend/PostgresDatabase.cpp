// PostgreSQL storage: statements prepared on every pooled connection, errors mapped to kinds.
#include "backend/PostgresDatabase.h"

#include <chrono>
#include <pqxx/pqxx>
#include <set>
#include <thread>

namespace backend {

namespace {

// Counts the first try too, so a piece of work is repeated at most four times.
constexpr int kMaxAttempts = 5;
// Taken while the schema is created, so that several services starting at once do not race
// on creating the same tables.
constexpr long kSchemaLockKey = 0x7467'6261'636b;

// The schema name is joined unquoted into SQL, so only characters that need no quotes pass: "tg_1"
// does, "1tg" and "Tg" do not. PostgreSQL cuts identifiers at 63 bytes by default.
bool IsPlainIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    for (char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return !(name[0] >= '0' && name[0] <= '9');
}

}  // namespace

// Prepared statements belong to one server session, so the set lives and dies with its link.
struct PostgresDatabase::Connection {
    std::unique_ptr<pqxx::connection> link;
    std::set<std::string> prepared;  // names of the many-row statements prepared so far
};

namespace {

// Runs statements in a transaction (pqxx::work) or, for reads, each on its own
// (pqxx::nontransaction), which saves the BEGIN and COMMIT round trips.
template <typename Work>
class PostgresTransaction final : public SqlTransaction {
public:
    PostgresTransaction(Work& work, PostgresDatabase::Connection& connection)
        : work_(work), connection_(connection) {}

    SqlRows RunRows(Sql which, const SqlParams& params, int rows) override {
        const std::string name = StatementName(which, rows);
        // Open has prepared the one-row forms; a form for several rows is prepared when this
        // connection first needs it, under a name of its own such as upsert_statistics_x3. A
        // rollback does not undo a prepare, so the set stays right after one.
        if (rows != 1 && connection_.prepared.insert(name).second) {
            connection_.link->prepare(name, StatementText(which, Dialect::kPostgres, rows));
        }
        // values points into texts, which therefore gets its full size first: growing it later
        // could move the strings and leave the pointers dangling. A parameter that is neither
        // number nor text keeps its null pointer and is sent as NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                values[i] = text->c_str();
            }
        }
        const pqxx::result result =
            work_.exec_prepared(name, pqxx::prepare::make_dynamic_params(values));
        SqlRows out;
        out.reserve(result.size());
        for (const auto& row : result) {
            std::vector<std::optional<std::string>> cells;
            cells.reserve(row.size());
            for (const auto& field : row) {
                // NULL and an empty text stay distinct: nullopt for one, an empty string for the
                // other.
                if (field.is_null()) {
                    cells.emplace_back(std::nullopt);
                } else {
                    cells.emplace_back(std::string(field.c_str(), field.size()));
                }
            }
            out.emplace_back(std::move(cells));
        }
        return out;
    }

private:
    Work& work_;
    PostgresDatabase::Connection& connection_;
};

}  // namespace

// url_ and schema_ are declared before pool_, so they are set before the pool gets its opener and
// outlive the pool.
PostgresDatabase::PostgresDatabase(std::string url, const DatabaseOptions& options)
    : url_(std::move(url)),
      schema_(options.postgresSchema),
      pool_(static_cast<std::size_t>(options.poolSize), [this] { return Open(); }) {
    if (!schema_.empty() && !IsPlainIdentifier(schema_)) {
        throw StorageError("PostgreSQL schema name '" + schema_ +
                           "' must be lower-case letters, digits and '_'");
    }
    try {
        // This link does not come from Open, which prepares every statement and so needs the
        // tables to exist already.
        pqxx::connection link(url_);
        description_ = std::string("postgresql database ") + link.dbname() +
                       (schema_.empty() ? "" : ", schema " + schema_);
        pqxx::work work(link);
        // The lock lasts until this transaction ends. A second service starting meanwhile waits
        // here, then finds the tables made and reads the new version.
        work.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kSchemaLockKey) + ")");
        if (!schema_.empty()) {
            work.exec("CREATE SCHEMA IF NOT EXISTS " + schema_);
            work.exec("SET LOCAL search_path TO " + schema_);
        }
        for (const std::string& ddl : SchemaStatements(Dialect::kPostgres)) work.exec(ddl);
        // The schema statements insert version 1 when there is none, so a new database also runs
        // each migration from 2 on.
        const auto stored =
            work.exec1("SELECT value FROM schema_info WHERE name = 'version'")[0].as<int>();
        for (const std::string& step : MigrationStatements(Dialect::kPostgres, stored)) {
            work.exec(step);
        }
        // Tables, migrations and version number are committed together, so a failed step leaves
        // the database as it was.
        work.commit();
    } catch (const pqxx::failure& e) {
        throw StorageError(std::string("PostgreSQL: ") + e.what());
    } catch (const std::runtime_error& e) {
        // Also takes the plain runtime_error that MigrationStatements throws when the database is
        // newer than this service.
        throw StorageError(std::string("PostgreSQL: ") + e.what());
    }
}

// Defined here because destroying the pool's connections needs the complete Connection type, which
// the header only declares.
PostgresDatabase::~PostgresDatabase() = default;

std::unique_ptr<PostgresDatabase::Connection> PostgresDatabase::Open() const {
    auto connection = std::make_unique<Connection>();
    try {
        connection->link = std::make_unique<pqxx::connection>(url_);
        // Must come before the prepares, which look up the unqualified table names through it.
        // Unlike SET LOCAL, it holds for the whole session.
        if (!schema_.empty()) connection->link->set_variable("search_path", schema_);
        for (int i = 0; i < static_cast<int>(Sql::kCount); ++i) {
            const auto which = static_cast<Sql>(i);
            connection->link->prepare(StatementName(which),
                                      StatementText(which, Dialect::kPostgres));
        }
    } catch (const pqxx::failure& e) {
        throw StorageError(std::string("PostgreSQL: ") + e.what());
    }
    return connection;
}

// work may run up to kMaxAttempts times, so whatever it changes outside the database must bear
// repeating.
void PostgresDatabase::Transact(TxMode mode, const std::function<void(SqlTransaction&)>& work) {
    // Read committed throughout: every write the service makes is an upsert or follows a row
    // lock, so it needs no stricter level, and readers never block writers.
    for (int attempt = 1;; ++attempt) {
        auto lease = pool_.Acquire();
        try {
            if (mode == TxMode::kRead) {
                // Each statement stands alone here: two reads in one work may see different
                // states, and a write would not be rolled back.
                pqxx::nontransaction reads(*lease->link);
                PostgresTransaction<pqxx::nontransaction> statements(reads, *lease);
                work(statements);
                return;
            }
            // Leaving the block without commit, through any exception, rolls back before the lease
            // ends.
            pqxx::work transaction(*lease->link);
            PostgresTransaction<pqxx::work> statements(transaction, *lease);
            work(statements);
            transaction.commit();
            return;
        } catch (const TransientConflict&) {
            if (attempt >= kMaxAttempts) throw;
        } catch (const pqxx::unique_violation& e) {
            // Not retried, since the conflicting row would normally still be there. The specific
            // handlers must precede pqxx::failure, their base class.
            throw UniqueViolation(e.what());
        } catch (const pqxx::transaction_rollback& e) {
            // Serialisation failures and deadlocks: nothing was committed, so run again.
            if (attempt >= kMaxAttempts) throw TransientConflict(e.what());
        } catch (const pqxx::in_doubt_error& e) {
            // The server may have committed before the link broke, so running work again could
            // apply it twice; the caller has to decide.
            lease.Discard();
            throw StorageError(std::string("PostgreSQL commit outcome unknown: ") + e.what());
        } catch (const pqxx::broken_connection& e) {
            lease.Discard();
            throw StorageError(std::string("PostgreSQL connection lost: ") + e.what());
        } catch (const pqxx::failure& e) {
            throw StorageError(std::string("PostgreSQL: ") + e.what());
        }
        // Only the two retryable cases get here, waiting 2, 4, 6 and then 8 ms, so that competing
        // transactions can finish.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
    }
}

}  // namespace backend
