// The service's storage operations, each written once as one transaction over the shared schema.
#include "backend/Store.h"

#include <algorithm>
#include <future>
#include <stdexcept>

#include "backend/Tokens.h"

namespace backend {

namespace {
// A clash of two freshly drawn 64-bit ids is all but impossible; three draws settle it.
constexpr int kIdAttempts = 3;

// Counts an attempt against the subject, every attempt (not only failures): returns the end of
// the lock that refuses this one, or 0 when it may go on.
std::int64_t CountPacedAttempt(SqlTransaction& tx, const ThrottleRule& rule,
                               const std::string& subject, std::int64_t now) {
    // Column 2 is the time the subject's lock ends. An attempt made during a lock is refused
    // before the bump below, so hammering at a locked address neither raises its count nor pushes
    // the end of the lock further out.
    const SqlRows rows = tx.Run(Sql::kReadThrottle, {rule.scope, subject});
    if (!rows.empty() && rows[0].Int(2) > now) return rows[0].Int(2);
    const std::int64_t attempts =
        tx.Run(Sql::kBumpThrottle, {rule.scope, subject, now, now - rule.windowMs}).at(0).Int(0);
    // The count already includes this attempt, so exactly maxFailures attempts go on. With a limit
    // of 5, the fifth returns 0; the sixth, made at 1,000,000 with a lockMs of 900,000, is refused
    // and returns 1,900,000.
    if (attempts <= rule.maxFailures) return 0;
    tx.Run(Sql::kLockThrottle, {rule.scope, subject, now + rule.lockMs});
    return now + rule.lockMs;
}

// Runs a write that reports through a callback and waits for its result here.
template <typename Result, typename Start>
Result AwaitWrite(Start start) {
    // The promise lives on this stack frame and the callback holds only a reference to it, which
    // works because get() below blocks until the callback has delivered. Don't call this on the
    // thread that has to run the callback: it would wait for itself.
    std::promise<Result> promise;
    std::future<Result> result = promise.get_future();
    start([&promise](Result value, std::exception_ptr error) {
        if (error) {
            // The error travels through the future, so get() rethrows it in the waiting caller
            // just as a synchronous write would. If start itself throws, that exception leaves
            // directly and the callback plays no part.
            promise.set_exception(error);
        } else {
            promise.set_value(std::move(value));
        }
    });
    return result.get();
}
}  // namespace

// The store owns the database but only refers to the clock, so the clock must outlive the store.
Store::Store(std::unique_ptr<Database> database, const Clock& clock)
    : database_(std::move(database)), clock_(clock) {}

DeviceLogin Store::LoginWithDevice(const std::string& deviceId, const NewSession& session,
                                   const ThrottleRule* pace, const std::string& address) {
    return AwaitWrite<DeviceLogin>([&](auto done) {
        LoginWithDeviceAsync(deviceId, session, pace, address, std::move(done));
    });
}

// One device login as it goes from attempt to attempt: a fresh player id may clash, and then
// the login runs again with another.
struct Store::DeviceLoginJob {
    // Copies, not references: the asynchronous caller's arguments may be gone by the time the work
    // runs, and a later attempt needs them again.
    std::string deviceId, address;
    NewSession session;
    // Borrowed, not copied, and read again on each attempt, so the rule must stay alive until done
    // has been called. Null means the login is not paced.
    const ThrottleRule* pace = nullptr;
    std::function<void(DeviceLogin, std::exception_ptr)> done;
    // Filled in by the transaction's work and handed over by its completion; the shared job is
    // what carries it from one to the other.
    DeviceLogin login;
    int attempt = 1;
};

void Store::LoginWithDeviceAsync(const std::string& deviceId, const NewSession& session,
                                 const ThrottleRule* pace, const std::string& address,
                                 std::function<void(DeviceLogin, std::exception_ptr)> done) {
    auto job = std::make_shared<DeviceLoginJob>();
    job->deviceId = deviceId;
    job->address = address;
    job->session = session;
    job->pace = pace;
    job->done = std::move(done);
    SubmitDeviceLogin(std::move(job));
}

void Store::SubmitDeviceLogin(std::shared_ptr<DeviceLoginJob> job) {
    // Read once per submission and captured, so all rows written by one attempt carry the same
    // time, while a retry after an id clash gets a fresh one.
    const std::int64_t now = clock_.NowMs();
    auto work = [job, now](SqlTransaction& tx) {
        DeviceLogin& login = job->login;
        // The same job serves every attempt, so what a rolled-back run left here, such as a player
        // id that was never committed, must be wiped before the work starts again.
        login = {};
        if (job->pace != nullptr) {
            login.lockedUntil = CountPacedAttempt(tx, *job->pace, job->address, now);
            if (login.lockedUntil != 0) return;  // the count (and the lock) commit
        }
        SqlRows found = tx.Run(Sql::kFindDevice, {job->deviceId});
        if (!found.empty()) {
            login.playerId = found[0].Text(0);
        } else {
            const std::string newId = NewPlayerId();
            tx.Run(Sql::kInsertPlayer, {newId, now});
            // The insert returns a row only when it really added the device. An empty result means
            // the device appeared after the lookup above, and no exception is raised for it, so
            // the transaction can carry on.
            if (!tx.Run(Sql::kInsertDeviceIfAbsent, {job->deviceId, newId, now}).empty()) {
                login = {newId, true};
            } else {
                // A parallel first login of this device committed first: its player is the
                // one, and ours is undone before anyone sees it.
                tx.Run(Sql::kDeletePlayer, {newId});
                found = tx.Run(Sql::kFindDevice, {job->deviceId});
                // The insert was refused because of a row that is now gone, so there is no player
                // to log in. Throwing abandons the transaction, including the player inserted and
                // deleted above.
                if (found.empty()) throw TransientConflict("device row vanished");
                login.playerId = found[0].Text(0);
            }
        }
        // By now playerId is set on all three paths: a known device, a new one, and one that a
        // parallel login created. The player's expired sessions are cleared on the way, and those
        // still live stay, so an earlier login is not ended by this one.
        tx.Run(Sql::kDeleteExpiredSessionsOfPlayer, {login.playerId, now});
        tx.Run(Sql::kInsertSession,
               {job->session.tokenHash, login.playerId, now, job->session.expiresAtMs});
    };
    // Capturing the job keeps it alive until the callback has run. It also captures the store
    // itself, which therefore must not be destroyed while a device login is under way.
    auto finished = [this, job](std::exception_ptr error) {
        // Attempts 1 and 2 may be followed by another; an error on attempt 3 goes to the caller.
        // The failed transaction took its throttle count back with it, so a retried login still
        // counts once against the address.
        if (error && job->attempt < kIdAttempts) {
            try {
                std::rethrow_exception(error);
            } catch (const UniqueViolation&) {
                ++job->attempt;
                try {
                    // Returning here leaves done uncalled, since the new submission has taken over
                    // the duty to call it. If submitting throws, that newer error replaces the
                    // clash and is reported below, so the caller still hears back once.
                    return SubmitDeviceLogin(job);
                } catch (...) {
                    error = std::current_exception();
                }
            } catch (...) {
            }
        }
        // On failure the caller gets an empty login, not the half-filled one of the transaction
        // that was undone.
        job->done(error ? DeviceLogin{} : job->login, error);
    };
    database_->TransactAsync(std::move(work), std::move(finished));
}

std::optional<std::string> Store::FindSessionPlayer(const std::string& tokenHash) {
    std::optional<std::string> playerId;
    const std::int64_t now = clock_.NowMs();
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        const SqlRows rows = tx.Run(Sql::kFindSession, {tokenHash, now});
        // Assigned in both cases, so the result depends only on the latest run of this work. The
        // current time goes into the query, which is how an expired session comes back as no row.
        playerId = rows.empty() ? std::nullopt : std::optional(rows[0].Text(0));
    });
    return playerId;
}

std::optional<EmailAccount> Store::FindEmailAccount(const std::string& email) {
    std::optional<EmailAccount> account;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        const SqlRows rows = tx.Run(Sql::kFindCredentialsByEmail, {email});
        // Emptied first so that a repeated run which finds nothing cannot return the account an
        // earlier run found.
        account.reset();
        if (!rows.empty())
            account = EmailAccount{rows[0].Text(0), rows[0].Text(1), rows[0].Text(2)};
    });
    return account;
}

std::optional<PlayerCredentials> Store::FindCredentials(const std::string& playerId) {
    std::optional<PlayerCredentials> credentials;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        const SqlRows rows = tx.Run(Sql::kFindCredentialsOfPlayer, {playerId});
        credentials.reset();
        if (!rows.empty()) {
            credentials = PlayerCredentials{rows[0].Text(0), rows[0].Text(1), rows[0].Text(2)};
        }
    });
    return credentials;
}

namespace {
CredentialsClash FindClash(SqlTransaction& tx, const std::string& playerId,
                           const std::string& usernameKey, const std::string& email) {
    CredentialsClash clash;
    // All three lookups run even when the first already clashes, so the caller can report every
    // problem at once, for example a taken name together with a taken address.
    clash.alreadySet = !tx.Run(Sql::kFindCredentialsOfPlayer, {playerId}).empty();
    clash.usernameTaken = !tx.Run(Sql::kFindUsername, {usernameKey}).empty();
    clash.emailTaken = !tx.Run(Sql::kFindCredentialsByEmail, {email}).empty();
    return clash;
}
}  // namespace

// The answer holds only for the moment of the read. SaveCredentials therefore repeats the check
// inside its own write transaction, and this method serves as an early look and as the second look
// after a failed insert.
CredentialsClash Store::CheckCredentialsFree(const std::string& playerId,
                                             const std::string& usernameKey,
                                             const std::string& email) {
    CredentialsClash clash;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        clash = FindClash(tx, playerId, usernameKey, email);
    });
    return clash;
}

CredentialsClash Store::SaveCredentials(const std::string& playerId, const std::string& username,
                                        const std::string& usernameKey, const std::string& email,
                                        const std::string& passwordHash) {
    CredentialsClash clash;
    const std::int64_t now = clock_.NowMs();
    try {
        database_->Transact(TxMode::kWrite, [&](SqlTransaction& tx) {
            clash = FindClash(tx, playerId, usernameKey, email);
            // Returning normally ends the transaction with nothing written; the caller tells a
            // refusal from a save only by the flags in clash.
            if (clash.Any()) return;
            tx.Run(Sql::kInsertCredentials,
                   {playerId, username, usernameKey, email, passwordHash, now});
        });
    } catch (const UniqueViolation&) {
        // A parallel set-up took the name or the address between our check and our insert;
        // it has committed now, so looking again names what clashed.
        clash = CheckCredentialsFree(playerId, usernameKey, email);
        // With no clash to name, the violation had another cause or the competing row has gone.
        // Returning the empty clash would tell the caller that the credentials were saved, so the
        // error goes on instead.
        if (!clash.Any()) throw;
    }
    return clash;
}

LinkOutcome Store::LinkDevice(const std::string& playerId, const std::string& deviceId, bool force,
                              const std::string& peer) {
    LinkOutcome outcome = LinkOutcome::kLinked;
    const std::int64_t now = clock_.NowMs();
    database_->Transact(TxMode::kWrite, [&](SqlTransaction& tx) {
        // Two rounds: a device first linked by someone else between our look and our insert is
        // then locked and treated as theirs.
        for (int round = 0; round < 2; ++round) {
            // Looks up the owner and locks the row, so that between the comparison below and the
            // move no other transaction can change whose device it is. There is nothing to lock
            // when the device is unknown, which is why the insert below can still lose a race.
            const SqlRows owner = tx.Run(Sql::kLockDevice, {deviceId});
            if (owner.empty()) {
                if (tx.Run(Sql::kInsertDeviceIfAbsent, {deviceId, playerId, now}).empty()) continue;
                // The empty SqlValue stands for no previous owner; ReadLinkAudit turns that null
                // into an empty fromPlayerId.
                tx.Run(Sql::kInsertLinkAudit, {deviceId, SqlValue{}, playerId, peer, now});
                outcome = LinkOutcome::kLinked;
                return;
            }
            const std::string current = owner[0].Text(0);
            // Checked before force, so linking a device again to its own player changes nothing
            // and adds no audit entry, even with force set.
            if (current == playerId) {
                outcome = LinkOutcome::kAlreadyLinked;
                return;
            }
            // If device D belongs to P1 and P2 asks for it, force false ends here with
            // kLinkedElsewhere and no write. With force true, D moves to P2 and the audit gains an
            // entry from P1 to P2.
            if (!force) {
                outcome = LinkOutcome::kLinkedElsewhere;
                return;
            }
            tx.Run(Sql::kMoveDevice, {deviceId, playerId, now});
            tx.Run(Sql::kInsertLinkAudit, {deviceId, current, playerId, peer, now});
            outcome = LinkOutcome::kMoved;
            return;
        }
        // Reached only when both rounds found no device row and yet had their insert refused, so
        // the row came and went in between. The exception keeps the initial kLinked from being
        // returned for a link that was not made.
        throw TransientConflict("device link kept changing");
    });
    return outcome;
}

std::vector<LinkAuditEntry> Store::ReadLinkAudit(const std::string& deviceId) {
    std::vector<LinkAuditEntry> entries;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        entries.clear();
        for (const SqlRow& row : tx.Run(Sql::kReadLinkAudit, {deviceId})) {
            LinkAuditEntry entry;
            // A null marks the device's first link, as LinkDevice wrote it, and must stay distinct
            // from a real player id.
            if (!row.IsNull(0)) entry.fromPlayerId = row.Text(0);
            entry.toPlayerId = row.Text(1);
            entry.peer = row.Text(2);
            entry.linkedAtMs = row.Int(3);
            entries.push_back(std::move(entry));
        }
    });
    return entries;
}

std::map<std::string, std::int64_t> Store::SaveUserDataAndStatistics(
    const std::string& playerId, const std::string& key, const std::string& value,
    const std::vector<std::pair<std::string, std::int64_t>>& statistics,
    const std::string& eventName, const std::string& eventBody) {
    return AwaitWrite<std::map<std::string, std::int64_t>>([&](auto done) {
        SaveUserDataAndStatisticsAsync(playerId, key, value, statistics, eventName, eventBody,
                                       std::move(done));
    });
}

void Store::SaveUserDataAndStatisticsAsync(
    const std::string& playerId, const std::string& key, const std::string& value,
    const std::vector<std::pair<std::string, std::int64_t>>& statistics,
    const std::string& eventName, const std::string& eventBody,
    std::function<void(std::map<std::string, std::int64_t>, std::exception_ptr)> done) {
    // Versions are kept in a map by name, so two values for one statistic would share a single
    // entry. The check runs before anything is submitted: the exception goes straight to the
    // caller and done is not called.
    for (std::size_t i = 0; i < statistics.size(); ++i) {
        for (std::size_t j = i + 1; j < statistics.size(); ++j) {
            if (statistics[i].first == statistics[j].first) {
                throw std::invalid_argument("statistic " + statistics[i].first + " given twice");
            }
        }
    }
    // Owns copies of all the arguments, since the work may run after the call has returned. The
    // work fills versions and the completion hands them on, both through the same shared object.
    struct Upload {
        std::string playerId, key, value, eventName, eventBody;
        std::vector<std::pair<std::string, std::int64_t>> statistics;
        std::map<std::string, std::int64_t> versions;
    };
    auto upload = std::make_shared<Upload>(
        Upload{playerId, key, value, eventName, eventBody, statistics, {}});
    const std::int64_t now = clock_.NowMs();
    // The history limits are copied when the upload is submitted, so a later SetHistoryLimits
    // affects only later uploads.
    auto work = [upload, now, limits = history_](SqlTransaction& tx) {
        const std::string& playerId = upload->playerId;
        const auto& statistics = upload->statistics;
        std::map<std::string, std::int64_t>& versions = upload->versions;
        versions.clear();
        // Parallel uploads of one player take the rows in this same order, so they queue
        // behind each other instead of deadlocking, and the last to commit wins every row.
        tx.Run(Sql::kUpsertUserData, {playerId, upload->key, upload->value, now});
        if (!statistics.empty()) {
            const int rows = static_cast<int>(statistics.size());
            // Two shared parameters come first, then two for each row. Score 50 and wins 3 give
            // playerId, now, "score", 50, "wins", 3, with rows = 2 telling RunRows how many groups
            // follow.
            SqlParams upsert = {playerId, now};
            for (const auto& [name, number] : statistics) {
                upsert.emplace_back(name);
                upsert.emplace_back(number);
            }
            SqlRows written = tx.RunRows(Sql::kUpsertStatistics, upsert, rows);
            // PostgreSQL returns the rows from the upsert. SQLite runs RETURNING as a trigger
            // per row, about five times the upsert itself, so there they are read back (the
            // player's every statistic, in the same columns).
            if (written.size() < statistics.size()) {
                written = tx.Run(Sql::kReadStatistics, {playerId});
            }
            for (const SqlRow& row : written) {
                const std::string name = row.Text(0);
                const bool uploaded = std::any_of(statistics.begin(), statistics.end(),
                                                  [&](const auto& s) { return s.first == name; });
                // After the read-back, written also holds statistics this upload did not touch.
                // They are left out, as they must neither be reported to the caller nor lower the
                // oldest version used for pruning.
                if (uploaded) versions[name] = row.Int(2);
            }
            // Here each row takes three parameters: name, new version, value. at() throws if a
            // version is missing, which fails the whole upload rather than writing history under a
            // made-up version.
            SqlParams history = {playerId, now};
            for (const auto& [name, number] : statistics) {
                history.emplace_back(name);
                history.emplace_back(versions.at(name));
                history.emplace_back(number);
            }
            tx.RunRows(Sql::kInsertStatisticHistory, history, rows);
            if (limits.statisticVersions > 0) {
                // One statement prunes for the whole upload, so its threshold comes from the
                // lowest version just written. With versions 12 and 40 and a limit of 10 it is 12
                // - 10 = 2; starting from 40 would give 30, past everything the first statistic
                // has.
                std::int64_t oldest = versions.begin()->second;
                for (const auto& [name, version] : versions) oldest = std::min(oldest, version);
                tx.Run(Sql::kPruneStatisticHistory, {playerId, oldest - limits.statisticVersions});
            }
        }
        tx.Run(Sql::kInsertEvent, {playerId, upload->eventName, upload->eventBody, now});
        if (limits.events > 0) {
            tx.Run(Sql::kPruneEvents, {playerId, std::int64_t{limits.events}});
        }
    };
    database_->TransactAsync(
        std::move(work),
        [upload, done = std::move(done)](std::exception_ptr error) {
            done(error ? std::map<std::string, std::int64_t>{} : std::move(upload->versions),
                 error);
        },
        playerId);
}

std::vector<UserDataEntry> Store::ReadUserData(const std::string& playerId) {
    std::vector<UserDataEntry> entries;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        entries.clear();
        for (const SqlRow& row : tx.Run(Sql::kReadUserData, {playerId})) {
            entries.push_back({row.Text(0), row.Text(1), row.Int(2)});
        }
    });
    return entries;
}

std::vector<Statistic> Store::ReadStatistics(const std::string& playerId) {
    std::vector<Statistic> statistics;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        statistics.clear();
        for (const SqlRow& row : tx.Run(Sql::kReadStatistics, {playerId})) {
            // The columns are name, value and version. The upload reads the version from column 2
            // of this same query, so changing the column order means changing both places.
            statistics.push_back({row.Text(0), row.Int(1), row.Int(2)});
        }
    });
    return statistics;
}

std::vector<std::pair<std::int64_t, std::int64_t>> Store::ReadStatisticHistory(
    const std::string& playerId, const std::string& name) {
    std::vector<std::pair<std::int64_t, std::int64_t>> history;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        history.clear();
        for (const SqlRow& row : tx.Run(Sql::kReadStatisticHistory, {playerId, name})) {
            history.emplace_back(row.Int(0), row.Int(1));
        }
    });
    return history;
}

std::int64_t Store::CountEvents(const std::string& playerId, const std::string& name) {
    std::int64_t count = 0;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        // Relies on the query giving one row even when no event matches; at(0) would throw on an
        // empty result instead of reading past it.
        count = tx.Run(Sql::kCountEvents, {playerId, name}).at(0).Int(0);
    });
    return count;
}

std::int64_t Store::CountPlayers() {
    std::int64_t count = 0;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        count = tx.Run(Sql::kCountPlayers, {}).at(0).Int(0);
    });
    return count;
}

// Only looks and counts nothing, so it can be asked before a password is checked without using up
// an attempt.
std::int64_t Store::LockedUntil(const std::vector<std::pair<ThrottleRule, std::string>>& subjects) {
    std::int64_t lockedUntil = 0;
    const std::int64_t now = clock_.NowMs();
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        lockedUntil = 0;
        for (const auto& [rule, subject] : subjects) {
            const SqlRows rows = tx.Run(Sql::kReadThrottle, {rule.scope, subject});
            // A lock that ends exactly now is already over. With locks until 5,000 and 9,000 and
            // the time at 6,000, only the second counts and 9,000 is returned.
            if (!rows.empty() && rows[0].Int(2) > now) {
                lockedUntil = std::max(lockedUntil, rows[0].Int(2));
            }
        }
    });
    return lockedUntil;
}

std::int64_t Store::RecordLoginFailure(
    const std::vector<std::pair<ThrottleRule, std::string>>& subjects) {
    std::int64_t lockedUntil = 0;
    const std::int64_t now = clock_.NowMs();
    // All subjects are counted in one transaction, so a failure is recorded against both the
    // account and the address or against neither.
    database_->Transact(TxMode::kWrite, [&](SqlTransaction& tx) {
        lockedUntil = 0;
        for (const auto& [rule, subject] : subjects) {
            // One statement, so parallel failures cannot both read the old count.
            const std::int64_t failures =
                tx.Run(Sql::kBumpThrottle, {rule.scope, subject, now, now - rule.windowMs})
                    .at(0)
                    .Int(0);
            // The count includes this failure, so with a limit of 5 the fifth one starts the lock.
            // CountPacedAttempt compares differently because it counts before the login is tried,
            // and there the fifth attempt must still go through.
            if (failures >= rule.maxFailures) {
                tx.Run(Sql::kLockThrottle, {rule.scope, subject, now + rule.lockMs});
                // When several subjects lock at once under different rules, the caller is told the
                // longest wait.
                lockedUntil = std::max(lockedUntil, now + rule.lockMs);
            }
        }
    });
    return lockedUntil;
}

void Store::FinishEmailLogin(const std::pair<std::string, std::string>& clearedAccount,
                             const std::string& playerId, const NewSession& session,
                             const std::optional<std::string>& newPasswordHash) {
    const std::int64_t now = clock_.NowMs();
    database_->Transact(TxMode::kWrite, [&](SqlTransaction& tx) {
        // The pair is a throttle's scope and subject. Only this one is cleared, so failures
        // counted against another subject, such as the address, stay in force after a successful
        // login.
        tx.Run(Sql::kDeleteThrottle, {clearedAccount.first, clearedAccount.second});
        if (newPasswordHash) tx.Run(Sql::kUpdatePasswordHash, {playerId, *newPasswordHash});
        // Removes only this player's expired sessions; live ones remain, so logging in here does
        // not log the player out elsewhere.
        tx.Run(Sql::kDeleteExpiredSessionsOfPlayer, {playerId, now});
        tx.Run(Sql::kInsertSession, {session.tokenHash, playerId, now, session.expiresAtMs});
    });
}

void Store::Ping() {
    // Runs a real query through the same read path as the other lookups, and any failure reaches
    // the caller as an exception.
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) { tx.Run(Sql::kPing, {}); });
}

std::int64_t Store::SchemaVersion() {
    std::int64_t version = 0;
    database_->Transact(TxMode::kRead, [&](SqlTransaction& tx) {
        version = tx.Run(Sql::kReadSchemaVersion, {}).at(0).Int(0);
    });
    return version;
}

void Store::SweepAsync(std::int64_t throttleWindowMs, Database::WriteDone done) {
    const std::int64_t now = clock_.NowMs();
    database_->TransactAsync(
        [now, throttleWindowMs](SqlTransaction& tx) {
            tx.Run(Sql::kDeleteExpiredSessions, {now});
            // The window comes from the caller because the store keeps no throttle rules of its
            // own. It should be no shorter than the longest windowMs in use, or counts that a rule
            // still relies on could be dropped.
            tx.Run(Sql::kDeleteStaleThrottles, {now, now - throttleWindowMs});
        },
        std::move(done));
}

}  // namespace backend
