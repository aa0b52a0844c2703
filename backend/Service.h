// The back-end service: one request in, one response out, whether over HTTP or in-process.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/PasswordHasher.h"
#include "backend/Store.h"

namespace backend {

struct Request {
    std::string method = "GET";
    std::string path;                            // may carry a "?query", which is ignored
    std::map<std::string, std::string> headers;  // names in any case
    std::string body{};
    std::string peer = "in-process";  // the caller's address, for the login limits and audits
};

struct Response {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // always JSON
    nlohmann::json Json() const { return nlohmann::json::parse(body); }
};

struct ServiceConfig {
    PasswordCost passwordCost = PasswordCost::Interactive();
    // Password hashes run on threads of their own, never on the caller's: this many at once
    // (each takes the cost's memory), and at most hashQueue more waiting before a login is
    // answered 503 with Retry-After.
    int maxParallelHashes = 4;
    int hashQueue = 64;
    std::int64_t sessionLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
    // Failed e-mail logins: per account (keyed by the e-mail, known or not) and per address.
    ThrottleRule accountLimit{"account", 5, 15 * 60 * 1000, 15 * 60 * 1000};
    ThrottleRule addressLimit{"address", 30, 15 * 60 * 1000, 15 * 60 * 1000};
    // Device logins per caller's address (every one counts): a device id is all it takes to
    // make an account, so one address may not make them without end.
    ThrottleRule deviceLoginLimit{"device-login", 120, 60 * 1000, 5 * 60 * 1000};
    // How often expired sessions and forgotten failure counts are dropped.
    std::int64_t sweepIntervalMs = 10 * 60 * 1000;
    // History an upload keeps per player: versions of each statistic, events. 0: everything.
    int statisticHistoryKept = 100;
    int eventsKept = 100;
    // Where server faults are reported; never given a password or a token. Empty: stderr.
    std::function<void(const std::string&)> log{};
};

class Service {
public:
    // The clock must outlive the service.
    Service(std::unique_ptr<Database> database, const Clock& clock, ServiceConfig config = {});

    using Answer = std::function<void(Response)>;

    // Thread-safe; never throws: every failure becomes an error report. Calls answer exactly
    // once: on the calling thread, on a password-hashing thread for calls that hash, or on a
    // thread of the database's for writes it commits in groups, so a caller never waits for a
    // hash or a commit. answer must not wait for another write.
    void HandleAsync(Request request, Answer answer);
    // The same, waiting for the answer.
    Response Handle(const Request& request);
    // True when HandleAsync returns without waiting for anything but the local database file
    // (no commit, no hash, no database server), so that an event thread may run it itself.
    bool RunsWithoutWaiting(const Request& request) const;

    Store& GetStore() { return store_; }
    const PasswordHasher& Hasher() const { return hasher_; }
    // E-mail login locks started since the service began (accounts and addresses).
    std::int64_t LockoutsStarted() const { return lockouts_.load(); }

private:
    // Runs step under the error boundary; a step that throws answers with the error report.
    void Guarded(const Request& request, const Answer& answer,
                 const std::function<void()>& step) const;
    // Runs step on the hashing pool, or answers 503 when its queue is full.
    void OnHashPool(const Request& request, const Answer& answer, std::function<void()> step);
    void Route(const Request& request, const Answer& answer);
    std::string Authenticate(const Request& request);
    void MaybeSweep();
    void Log(const std::string& line) const;

    // What an answer given later needs of its request: the method and path, for the log.
    static Request Origin(const Request& request);
    void LoginWithDevice(const Request& request, const Answer& answer);
    nlohmann::json Health(bool readiness);
    [[noreturn]] void ThrowLocked(std::int64_t lockedUntil, const char* message) const;
    void LoginWithEmail(const Request& request, const Answer& answer);
    void AddCredentials(const Request& request, const Answer& answer);
    nlohmann::json LinkDevice(const Request& request);
    nlohmann::json ReadUserData(const std::string& playerId);
    nlohmann::json ReadStatistics(const std::string& playerId);
    void CallFunction(const std::string& name, const Request& request, const Answer& answer);
    void UpdatePlayerGameDataAndStats(const std::string& playerId, const nlohmann::json& arguments,
                                      const Request& request, const Answer& answer);

    struct IssuedSession {
        std::string token;  // given to the client once, never stored
        NewSession stored;
    };
    IssuedSession IssueSession() const;

    const Clock& clock_;
    ServiceConfig config_;
    Store store_;
    PasswordHasher hasher_;
    std::atomic<std::int64_t> lastSweepMs_{0};
    std::atomic<std::int64_t> lockouts_{0};
};

}  // namespace backend
