// Test support for the back end: a fixture over both storage engines, and request helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "backend/Clock.h"
#include "backend/Database.h"
#include "backend/Service.h"

namespace backend::testing {

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::map<std::string, std::string> headers;
};

// Calls the service in-process with a JSON body (or a raw one) and parses the answer.
Reply Call(Service& service, const std::string& method, const std::string& path,
           const nlohmann::json& body = nullptr, const std::string& token = "",
           const std::string& peer = "peer-1");
Reply CallRaw(Service& service, const std::string& method, const std::string& path,
              const std::string& body, const std::string& token = "",
              const std::string& peer = "peer-1");

struct Login {
    std::string playerId, token;
};
// A device login that must succeed.
Login DeviceLogin(Service& service, const std::string& deviceId);

// A well-formed game-data string of a fresh record with the given numbers.
std::string GameData(std::int64_t coinsEarned, std::int64_t secondsPlayed,
                     const std::string& name = "none");
// Arguments of the upload function with every statistic derived from seed.
nlohmann::json UploadArguments(std::int64_t seed);

// Fast password hashing and a quiet log.
ServiceConfig TestConfig();

// Runs each test once on SQLite (a fresh file) and once on PostgreSQL (a fresh schema in the
// server that TG_TEST_POSTGRES_URL names; skipped when it is unset).
class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new connection to this test's database; several may be open at once.
    std::unique_ptr<Database> OpenStorage();
    std::unique_ptr<Service> NewService(ServiceConfig config = TestConfig());

    bool IsPostgres() const { return GetParam() == "postgresql"; }
    const std::string& Url() const { return url_; }
    const DatabaseOptions& Options() const { return options_; }

    ManualClock clock_;

private:
    std::string url_;
    std::string tempDir_;
    DatabaseOptions options_;
};

std::string StorageName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace backend::testing

// Instantiates a StorageTest subclass for both engines.
#define TG_STORAGE_SUITE(Fixture)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Storage, Fixture,                                                    \
                             ::testing::Values(std::string("sqlite"), std::string("postgresql")), \
                             ::backend::testing::StorageName)
