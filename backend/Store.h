// What the service keeps: players, devices, credentials, sessions, user data, statistics, audits.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/Clock.h"
#include "backend/Database.h"

namespace backend {

struct NewSession {
    std::string tokenHash;
    std::int64_t expiresAtMs = 0;
};

struct DeviceLogin {
    std::string playerId;
    bool created = false;
    std::int64_t lockedUntil = 0;  // set when the caller's address was refused: no login then
};

struct EmailAccount {
    std::string playerId, passwordHash, username;
};

struct PlayerCredentials {
    std::string username, email, passwordHash;
};

struct CredentialsClash {
    bool alreadySet = false;  // the player has credentials already
    bool usernameTaken = false;
    bool emailTaken = false;
    bool Any() const { return alreadySet || usernameTaken || emailTaken; }
};

enum class LinkOutcome { kLinked, kAlreadyLinked, kMoved, kLinkedElsewhere };

struct LinkAuditEntry {
    std::optional<std::string> fromPlayerId;
    std::string toPlayerId, peer;
    std::int64_t linkedAtMs = 0;
};

struct UserDataEntry {
    std::string key, value;
    std::int64_t updatedAtMs = 0;
};

struct Statistic {
    std::string name;
    std::int64_t value = 0;
    std::int64_t version = 0;
};

// Failed logins counted for one subject: an account (its e-mail) or a peer address.
struct ThrottleRule {
    std::string scope;  // "account" or "address"
    int maxFailures = 5;
    std::int64_t windowMs = 15 * 60 * 1000;
    std::int64_t lockMs = 15 * 60 * 1000;
};

// Every method is one transaction, so a crash leaves each call either done or not begun.
class Store {
public:
    Store(std::unique_ptr<Database> database, const Clock& clock);

    // Finds the device's player or creates both in one step: parallel first logins of one device
    // end with one player. With a rule, the login first counts against the caller's address (in
    // the same transaction) and is refused, with lockedUntil set, once the address is over it.
    DeviceLogin LoginWithDevice(const std::string& deviceId, const NewSession& session,
                                const ThrottleRule* pace = nullptr,
                                const std::string& address = "");
    // The same without waiting: done gets the login, or what failed, once it has committed
    // (perhaps on a thread of the database's). The rule must outlive the call.
    void LoginWithDeviceAsync(const std::string& deviceId, const NewSession& session,
                              const ThrottleRule* pace, const std::string& address,
                              std::function<void(DeviceLogin, std::exception_ptr)> done);
    // The player of a live session; expired and unknown tokens give nothing.
    std::optional<std::string> FindSessionPlayer(const std::string& tokenHash);

    std::optional<EmailAccount> FindEmailAccount(const std::string& email);
    std::optional<PlayerCredentials> FindCredentials(const std::string& playerId);
    CredentialsClash CheckCredentialsFree(const std::string& playerId,
                                          const std::string& usernameKey, const std::string& email);
    // Saves them unless something clashes, which it then reports instead.
    CredentialsClash SaveCredentials(const std::string& playerId, const std::string& username,
                                     const std::string& usernameKey, const std::string& email,
                                     const std::string& passwordHash);

    // Links the device to the player; a device of another player moves only with force, and
    // every link is written to the audit with the peer that asked.
    LinkOutcome LinkDevice(const std::string& playerId, const std::string& deviceId, bool force,
                           const std::string& peer);
    std::vector<LinkAuditEntry> ReadLinkAudit(const std::string& deviceId);

    // User data, statistics (with their history) and an event, all or nothing. Returns the new
    // version of every statistic.
    std::map<std::string, std::int64_t> SaveUserDataAndStatistics(
        const std::string& playerId, const std::string& key, const std::string& value,
        const std::vector<std::pair<std::string, std::int64_t>>& statistics,
        const std::string& eventName, const std::string& eventBody);
    // The same without waiting, like LoginWithDeviceAsync; throws std::invalid_argument at
    // once for a statistic named twice.
    void SaveUserDataAndStatisticsAsync(
        const std::string& playerId, const std::string& key, const std::string& value,
        const std::vector<std::pair<std::string, std::int64_t>>& statistics,
        const std::string& eventName, const std::string& eventBody,
        std::function<void(std::map<std::string, std::int64_t>, std::exception_ptr)> done);
    std::vector<UserDataEntry> ReadUserData(const std::string& playerId);
    std::vector<Statistic> ReadStatistics(const std::string& playerId);
    // (version, value) pairs, oldest first.
    std::vector<std::pair<std::int64_t, std::int64_t>> ReadStatisticHistory(
        const std::string& playerId, const std::string& name);
    std::int64_t CountEvents(const std::string& playerId, const std::string& name);
    std::int64_t CountPlayers();

    // The end of the latest lock in force on any of the subjects, or 0 when none is locked.
    std::int64_t LockedUntil(const std::vector<std::pair<ThrottleRule, std::string>>& subjects);
    // A failed login: counts against each subject, and locks each one that reached its rule's
    // limit within the window. Returns the end of the lock it started, or 0.
    std::int64_t RecordLoginFailure(
        const std::vector<std::pair<ThrottleRule, std::string>>& subjects);
    // An e-mail login that passed, in one transaction: the account's failures are forgotten,
    // the session is stored and, when given, the password hash is replaced by one at the
    // current cost.
    void FinishEmailLogin(const std::pair<std::string, std::string>& clearedAccount,
                          const std::string& playerId, const NewSession& session,
                          const std::optional<std::string>& newPasswordHash);

    // How much history an upload keeps: the latest `statisticVersions` versions of each
    // statistic and the latest `events` events of the player; 0 keeps everything.
    struct HistoryLimits {
        int statisticVersions = 0;
        int events = 0;
    };
    void SetHistoryLimits(HistoryLimits limits) { history_ = limits; }

    std::vector<std::pair<std::string, double>> Saturation() const {
        return database_->Saturation();
    }
    // Throws StorageError when the database does not answer.
    void Ping();
    // The schema version the database holds.
    std::int64_t SchemaVersion();

    // Drops expired sessions and forgotten failure counts, without waiting for the commit:
    // done gets what failed, or nothing.
    void SweepAsync(std::int64_t throttleWindowMs, Database::WriteDone done);

    // See Database::ReadsWithoutWaiting and Database::AfterCommitsDurable: a player's user
    // data and statistics are the subject of the uploads that write them.
    bool ReadsWithoutWaiting() const { return database_->ReadsWithoutWaiting(); }
    void AfterPlayerDataDurable(const std::string& playerId, Database::WriteDone then) {
        database_->AfterCommitsDurable(playerId, std::move(then));
    }

private:
    struct DeviceLoginJob;
    void SubmitDeviceLogin(std::shared_ptr<DeviceLoginJob> job);

    std::unique_ptr<Database> database_;
    const Clock& clock_;
    HistoryLimits history_;
};

}  // namespace backend
