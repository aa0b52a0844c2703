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
    kCount
};

// The statement's text for the dialect. A statement that writes many rows at once repeats its
// row for `rows` rows: its own parameters come first, then each row's in turn.
std::string StatementText(Sql statement, Dialect dialect, int rows = 1);
// A name unique to the statement and its row count, for engines that prepare by name.
std::string StatementName(Sql statement, int rows = 1);
// How many parameters a statement of `rows` rows takes.
int StatementParams(Sql statement, int rows = 1);

// Statements that create whatever is missing; safe to run on every start.
std::vector<std::string> SchemaStatements(Dialect dialect);

}  // namespace backend
