// The one schema both storage engines share: its tables and every statement the service runs.
#pragma once

#include <string>
#include <vector>

namespace backend {

enum class Dialect { kSqlite, kPostgres };

// Every statement the service runs, prepared once per connection.
enum class Sql {
    kCountPlayers,
    kInsertPlayer,
    kDeletePlayer,
    kFindDevice,
    kLockDevice,
    kInsertDeviceIfAbsent,
    kMoveDevice,
    kInsertLinkAudit,
    kReadLinkAudit,
    kInsertSession,
    kFindSession,
    kDeleteExpiredSessionsOfPlayer,
    kDeleteExpiredSessions,
    kFindCredentialsByEmail,
    kFindCredentialsOfPlayer,
    kFindUsername,
    kInsertCredentials,
    kUpdatePasswordHash,
    kUpsertUserData,
    kReadUserData,
    kUpsertStatistics,
    kInsertStatisticHistory,
    kReadStatistics,
    kReadStatisticHistory,
    kInsertEvent,
    kCountEvents,
    kReadThrottle,
    kBumpThrottle,
    kLockThrottle,
    kForgiveThrottle,
    kDeleteThrottle,
    kDeleteStaleThrottles,
    kPruneStatisticHistory,
    kPruneEvents,
    kPing,
    kReadSchemaVersion,
    kCount
};

// The statement's text for the dialect. A statement that writes many rows at once repeats its
// row for `rows` rows: its own parameters come first, then each row's in turn.
std::string StatementText(Sql statement, Dialect dialect, int rows = 1);
// A name unique to the statement and its row count, for engines that prepare by name.
std::string StatementName(Sql statement, int rows = 1);
// How many parameters a statement of `rows` rows takes.
int StatementParams(Sql statement, int rows = 1);

// The schema version this service writes and reads.
inline constexpr int kSchemaVersion = 4;

// Statements that create whatever is missing of the first version; safe to run on every start.
// A new database then takes the migrations from version 1 on.
std::vector<std::string> SchemaStatements(Dialect dialect);

// The statements that bring a database whose stored schema version is `storedVersion` to
// kSchemaVersion, each migration followed by the update of the stored version; run them in one
// transaction. Throws std::runtime_error for a database newer than this service.
std::vector<std::string> MigrationStatements(Dialect dialect, int storedVersion);

}  // namespace backend
