// The tables and statements of the back end, written once for SQLite and PostgreSQL.
#include "backend/Schema.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

namespace backend {
namespace {

struct StatementDef {
    Sql id;
    const char* name;
    // "$N" parameters; "{for_update}" locks the row where the engine can; "{each (...)}" is a
    // row written once per row, whose "$@K" is the row's K-th parameter; "{postgres TEXT}" is
    // TEXT on PostgreSQL and nothing on SQLite.
    const char* text;
};

// Times are milliseconds since the epoch in BIGINT columns; ids are text made by the service,
// so neither engine's own id generator shows through the API.
constexpr std::array<StatementDef, static_cast<std::size_t>(Sql::kCount)> kStatements{{
    {Sql::kCountPlayers, "count_players", "SELECT COUNT(*) FROM players"},
    {Sql::kInsertPlayer, "insert_player",
     "INSERT INTO players (player_id, created_at) VALUES ($1, $2)"},
    {Sql::kDeletePlayer, "delete_player", "DELETE FROM players WHERE player_id = $1"},
    {Sql::kFindDevice, "find_device", "SELECT player_id FROM devices WHERE device_id = $1"},
    {Sql::kLockDevice, "lock_device",
     "SELECT player_id FROM devices WHERE device_id = $1{for_update}"},
    {Sql::kInsertDeviceIfAbsent, "insert_device_if_absent",
     "INSERT INTO devices (device_id, player_id, linked_at) VALUES ($1, $2, $3) "
     "ON CONFLICT (device_id) DO NOTHING RETURNING player_id"},
    {Sql::kMoveDevice, "move_device",
     "UPDATE devices SET player_id = $2, linked_at = $3 WHERE device_id = $1"},
    {Sql::kInsertLinkAudit, "insert_link_audit",
     "INSERT INTO device_link_audit (device_id, from_player_id, to_player_id, peer, linked_at) "
     "VALUES ($1, $2, $3, $4, $5)"},
    {Sql::kReadLinkAudit, "read_link_audit",
     "SELECT from_player_id, to_player_id, peer, linked_at FROM device_link_audit "
     "WHERE device_id = $1 ORDER BY audit_id"},
    {Sql::kInsertSession, "insert_session",
     "INSERT INTO sessions (token_hash, player_id, created_at, expires_at) "
     "VALUES ($1, $2, $3, $4)"},
    {Sql::kFindSession, "find_session",
     "SELECT player_id, expires_at FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    {Sql::kDeleteExpiredSessionsOfPlayer, "delete_expired_sessions_of_player",
     "DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2"},
    {Sql::kDeleteExpiredSessions, "delete_expired_sessions",
     "DELETE FROM sessions WHERE expires_at <= $1"},
    {Sql::kFindCredentialsByEmail, "find_credentials_by_email",
     "SELECT player_id, password_hash, username FROM credentials WHERE email = $1"},
    {Sql::kFindCredentialsOfPlayer, "find_credentials_of_player",
     "SELECT username, email, password_hash FROM credentials WHERE player_id = $1"},
    {Sql::kFindUsername, "find_username",
     "SELECT player_id FROM credentials WHERE username_key = $1"},
    {Sql::kInsertCredentials, "insert_credentials",
     "INSERT INTO credentials (player_id, username, username_key, email, password_hash, "
     "created_at) VALUES ($1, $2, $3, $4, $5, $6)"},
    {Sql::kUpdatePasswordHash, "update_password_hash",
     "UPDATE credentials SET password_hash = $2 WHERE player_id = $1"},
    {Sql::kUpsertUserData, "upsert_user_data",
     "INSERT INTO user_data (player_id, data_key, value, updated_at) VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (player_id, data_key) DO UPDATE SET value = excluded.value, "
     "updated_at = excluded.updated_at"},
    {Sql::kReadUserData, "read_user_data",
     "SELECT data_key, value, updated_at FROM user_data WHERE player_id = $1 ORDER BY data_key"},
    // All of an upload's statistics in one statement each, so that an upload costs a handful of
    // statements (and, on PostgreSQL, round trips) instead of two per statistic.
    {Sql::kUpsertStatistics, "upsert_statistics",
     "INSERT INTO statistics (player_id, name, value, version, updated_at) "
     "VALUES {each ($1, $@1, $@2, 1, $2)} ON CONFLICT (player_id, name) DO UPDATE SET "
     "value = excluded.value, version = statistics.version + 1, "
     "updated_at = excluded.updated_at{postgres  RETURNING name, value, version}"},
    {Sql::kInsertStatisticHistory, "insert_statistic_history",
     "INSERT INTO statistic_history (player_id, name, version, value, recorded_at) "
     "VALUES {each ($1, $@1, $@2, $@3, $2)}"},
    {Sql::kReadStatistics, "read_statistics",
     "SELECT name, value, version FROM statistics WHERE player_id = $1 ORDER BY name"},
    {Sql::kReadStatisticHistory, "read_statistic_history",
     "SELECT version, value FROM statistic_history WHERE player_id = $1 AND name = $2 "
     "ORDER BY version"},
    {Sql::kInsertEvent, "insert_event",
     "INSERT INTO events (player_id, name, body, created_at) VALUES ($1, $2, $3, $4)"},
    {Sql::kCountEvents, "count_events",
     "SELECT COUNT(*) FROM events WHERE player_id = $1 AND name = $2"},
    {Sql::kReadThrottle, "read_throttle",
     "SELECT failures, window_start, locked_until FROM login_throttle "
     "WHERE scope = $1 AND subject = $2"},
    // One statement, so that parallel failed logins cannot both read the old count.
    // $3 is now, $4 the start of the counting window: older failures are forgotten.
    {Sql::kBumpThrottle, "bump_throttle",
     "INSERT INTO login_throttle (scope, subject, failures, window_start, locked_until) "
     "VALUES ($1, $2, 1, $3, 0) ON CONFLICT (scope, subject) DO UPDATE SET "
     "failures = CASE WHEN login_throttle.window_start <= $4 THEN 1 "
     "ELSE login_throttle.failures + 1 END, "
     "window_start = CASE WHEN login_throttle.window_start <= $4 THEN $3 "
     "ELSE login_throttle.window_start END "
     "RETURNING failures"},
    // Counting starts afresh when the lock ends.
    {Sql::kLockThrottle, "lock_throttle",
     "UPDATE login_throttle SET locked_until = $3, failures = 0, window_start = $3 "
     "WHERE scope = $1 AND subject = $2"},
    {Sql::kForgiveThrottle, "forgive_throttle",
     "UPDATE login_throttle SET failures = failures - 1 "
     "WHERE scope = $1 AND subject = $2 AND failures > 0"},
    {Sql::kDeleteThrottle, "delete_throttle",
     "DELETE FROM login_throttle WHERE scope = $1 AND subject = $2"},
    {Sql::kDeleteStaleThrottles, "delete_stale_throttles",
     "DELETE FROM login_throttle WHERE locked_until <= $1 AND window_start <= $2"},
    // $2: the newest version that goes; the key's order (player, version) makes it one range.
    {Sql::kPruneStatisticHistory, "prune_statistic_history",
     "DELETE FROM statistic_history WHERE player_id = $1 AND version <= $2"},
    // Keeps the newest $2 events of the player.
    {Sql::kPruneEvents, "prune_events",
     "DELETE FROM events WHERE player_id = $1 AND event_id <= (SELECT event_id FROM events "
     "WHERE player_id = $1 ORDER BY event_id DESC LIMIT 1 OFFSET $2)"},
    {Sql::kPing, "ping", "SELECT 1"},
    {Sql::kReadSchemaVersion, "read_schema_version",
     "SELECT value FROM schema_info WHERE name = 'version'"},
}};

const StatementDef& Definition(Sql statement) {
    const auto& def = kStatements.at(static_cast<std::size_t>(statement));
    if (def.id != statement) throw std::logic_error("statement table out of order");
    return def;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The numbers of a text's "$N" parameters, or of its "$@K" ones.
int HighestParam(const std::string& text, bool rowParams) {
    int highest = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '$') continue;
        std::size_t at = i + 1;
        if ((text[at] == '@') != rowParams) continue;
        if (rowParams) ++at;
        int number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            number = number * 10 + (text[at++] - '0');
        }
        highest = std::max(highest, number);
    }
    return highest;
}

// Repeats the "{each (...)}" row, numbering each copy's parameters after the fixed ones.
std::string ExpandRows(const std::string& text, int rows) {
    const std::size_t open = text.find("{each ");
    if (open == std::string::npos) {
        if (rows != 1) throw std::logic_error("statement has no rows to repeat");
        return text;
    }
    const std::size_t close = text.find('}', open);
    const std::string row = text.substr(open + 6, close - open - 6);
    const int fixed = HighestParam(text, false);
    const int perRow = HighestParam(row, true);
    std::string values;
    for (int r = 0; r < rows; ++r) {
        std::string copy = row;
        for (int k = perRow; k >= 1; --k) {  // from the highest, so $@1 does not eat $@12
            // Built with append: GCC 12 misreads "literal" + string here as an overlapping copy.
            copy = ReplaceAll(copy, std::string("$@").append(std::to_string(k)),
                              std::string("$").append(std::to_string(fixed + r * perRow + k)));
        }
        if (r != 0) values += ", ";
        values += copy;
    }
    return text.substr(0, open) + values + text.substr(close + 1);
}

// Keeps what "{postgres ...}" holds for PostgreSQL, drops it for SQLite.
std::string ForDialect(std::string text, Dialect dialect) {
    const std::string marker = "{postgres ";
    for (std::size_t open = text.find(marker); open != std::string::npos;
         open = text.find(marker, open)) {
        const std::size_t close = text.find('}', open);
        const std::string kept =
            dialect == Dialect::kPostgres
                ? text.substr(open + marker.size(), close - open - marker.size())
                : std::string();
        text.replace(open, close + 1 - open, kept);
        open += kept.size();
    }
    return text;
}

}  // namespace

std::string StatementName(Sql statement, int rows) {
    std::string name = Definition(statement).name;
    return rows == 1 ? name : name + "_x" + std::to_string(rows);
}

int StatementParams(Sql statement, int rows) {
    const std::string text = Definition(statement).text;
    const std::size_t open = text.find("{each ");
    const int fixed = HighestParam(text, false);
    if (open == std::string::npos) return fixed;
    return fixed + rows * HighestParam(text.substr(open), true);
}

std::string StatementText(Sql statement, Dialect dialect, int rows) {
    if (rows < 1) throw std::logic_error("a statement writes at least one row");
    std::string text = ForDialect(ExpandRows(Definition(statement).text, rows), dialect);
    if (dialect == Dialect::kPostgres) return ReplaceAll(text, "{for_update}", " FOR UPDATE");
    // SQLite has one writer at a time, so a row lock has nothing to add; it numbers its
    // parameters ?N where PostgreSQL writes $N.
    text = ReplaceAll(text, "{for_update}", "");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '$' && i + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            text[i] = '?';
        }
    }
    return text;
}

std::vector<std::string> SchemaStatements(Dialect dialect) {
    const std::string serial = dialect == Dialect::kPostgres
                                   ? "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"
                                   : "INTEGER PRIMARY KEY";
    // Tables looked up only by their primary key keep their rows in its order in SQLite, so a
    // write touches one b-tree instead of a table and its key index.
    const std::string clustered = dialect == Dialect::kPostgres ? "" : " WITHOUT ROWID";
    std::vector<std::string> ddl = {
        "CREATE TABLE IF NOT EXISTS schema_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "INSERT INTO schema_info (name, value) VALUES ('version', '1') "
        "ON CONFLICT (name) DO NOTHING",
        "CREATE TABLE IF NOT EXISTS players (player_id TEXT PRIMARY KEY, "
        "created_at BIGINT NOT NULL)" +
            clustered,
        "CREATE TABLE IF NOT EXISTS devices (device_id TEXT PRIMARY KEY, "
        "player_id TEXT NOT NULL REFERENCES players (player_id), linked_at BIGINT NOT NULL)" +
            clustered,
        "CREATE INDEX IF NOT EXISTS devices_by_player ON devices (player_id)",
        "CREATE TABLE IF NOT EXISTS device_link_audit (audit_id " + serial +
            ", "
            "device_id TEXT NOT NULL, from_player_id TEXT, to_player_id TEXT NOT NULL, "
            "peer TEXT NOT NULL, linked_at BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS device_link_audit_by_device ON device_link_audit (device_id)",
        // username_key is the lower-case name: names are unique regardless of case.
        "CREATE TABLE IF NOT EXISTS credentials (player_id TEXT PRIMARY KEY "
        "REFERENCES players (player_id), username TEXT NOT NULL, "
        "username_key TEXT NOT NULL UNIQUE, email TEXT NOT NULL UNIQUE, "
        "password_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, "
        "player_id TEXT NOT NULL REFERENCES players (player_id), created_at BIGINT NOT NULL, "
        "expires_at BIGINT NOT NULL)" +
            clustered,
        "CREATE INDEX IF NOT EXISTS sessions_by_player ON sessions (player_id)",
        "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at)",
        "CREATE TABLE IF NOT EXISTS user_data (player_id TEXT NOT NULL "
        "REFERENCES players (player_id), data_key TEXT NOT NULL, value TEXT NOT NULL, "
        "updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, data_key))" +
            clustered,
        "CREATE TABLE IF NOT EXISTS statistics (player_id TEXT NOT NULL "
        "REFERENCES players (player_id), name TEXT NOT NULL, value BIGINT NOT NULL, "
        "version BIGINT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, name))" +
            clustered,
        // Keyed by version before name: an upload's rows lie side by side, so it writes one or
        // two pages where name-first order would touch a page per statistic.
        "CREATE TABLE IF NOT EXISTS statistic_history (player_id TEXT NOT NULL "
        "REFERENCES players (player_id), name TEXT NOT NULL, version BIGINT NOT NULL, "
        "value BIGINT NOT NULL, recorded_at BIGINT NOT NULL, "
        "PRIMARY KEY (player_id, version, name))" +
            clustered,
        "CREATE TABLE IF NOT EXISTS events (event_id " + serial +
            ", "
            "player_id TEXT NOT NULL REFERENCES players (player_id), name TEXT NOT NULL, "
            "body TEXT NOT NULL, created_at BIGINT NOT NULL)",
        // scope is "account" (subject: the e-mail) or "address" (subject: the peer address).
        "CREATE TABLE IF NOT EXISTS login_throttle (scope TEXT NOT NULL, "
        "subject TEXT NOT NULL, failures BIGINT NOT NULL, window_start BIGINT NOT NULL, "
        "locked_until BIGINT NOT NULL, PRIMARY KEY (scope, subject))" +
            clustered,
    };
    return ddl;
}

std::vector<std::string> MigrationStatements(Dialect dialect, int storedVersion) {
    (void)dialect;  // both engines take the same text so far
    if (storedVersion > kSchemaVersion) {
        throw std::runtime_error("the database has schema version " +
                                 std::to_string(storedVersion) + ", newer than this service (" +
                                 std::to_string(kSchemaVersion) + "); run a newer service");
    }
    // Index i brings version i + 1 to i + 2. Append only: a released migration never changes.
    const std::vector<std::vector<std::string>> migrations = {
        // 2: uploads prune a player's oldest events, newest first by id.
        {"CREATE INDEX IF NOT EXISTS events_by_player_newest ON events (player_id, event_id)"},
        // 3: the index by (player, name) served only counts, which the player's newest-first
        // index serves as well (a player keeps few events); every upload paid for it twice,
        // adding its event and pruning the oldest.
        {"DROP INDEX IF EXISTS events_by_player"},
        // 4: a login drops its player's expired sessions; by player alone it read every session
        // the player still had (one per app start for a week), by player and expiry only the
        // expired ones.
        {"CREATE INDEX IF NOT EXISTS sessions_by_player_expiry ON sessions (player_id, expires_at)",
         "DROP INDEX IF EXISTS sessions_by_player"},
    };
    static_assert(kSchemaVersion == 4, "add the migration to the new version above");
    std::vector<std::string> statements;
    for (int version = std::max(storedVersion, 1); version < kSchemaVersion; ++version) {
        for (const std::string& text : migrations.at(static_cast<std::size_t>(version - 1))) {
            statements.push_back(text);
        }
        statements.push_back("UPDATE schema_info SET value = '" + std::to_string(version + 1) +
                             "' WHERE name = 'version'");
    }
    return statements;
}

}  // namespace backend
