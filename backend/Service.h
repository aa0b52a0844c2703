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
    int maxParallelHashes = 4;
    std::int64_t sessionLifetimeMs = 7LL * 24 * 60 * 60 * 1000;
    // Failed e-mail logins: per account (keyed by the e-mail, known or not) and per address.
    ThrottleRule accountLimit{"account", 5, 15 * 60 * 1000, 15 * 60 * 1000};
    ThrottleRule addressLimit{"address", 30, 15 * 60 * 1000, 15 * 60 * 1000};
    // How often expired sessions and forgotten failure counts are dropped.
    std::int64_t sweepIntervalMs = 10 * 60 * 1000;
    // Where server faults are reported; never given a password or a token. Empty: stderr.
    std::function<void(const std::string&)> log{};
};

class Service {
public:
    // The clock must outlive the service.
    Service(std::unique_ptr<Database> database, const Clock& clock, ServiceConfig config = {});

    // Thread-safe; never throws: every failure becomes an error report.
    Response Handle(const Request& request);

    Store& GetStore() { return store_; }

private:
    Response Route(const Request& request);
    std::string Authenticate(const Request& request);
    void MaybeSweep();
    void Log(const std::string& line) const;

    nlohmann::json LoginWithDevice(const Request& request);
    nlohmann::json LoginWithEmail(const Request& request);
    nlohmann::json AddCredentials(const Request& request);
    nlohmann::json LinkDevice(const Request& request);
    nlohmann::json ReadUserData(const std::string& playerId);
    nlohmann::json ReadStatistics(const std::string& playerId);
    nlohmann::json CallFunction(const std::string& name, const Request& request);
    nlohmann::json UpdatePlayerGameDataAndStats(const std::string& playerId,
                                                const nlohmann::json& arguments);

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
};

}  // namespace backend
