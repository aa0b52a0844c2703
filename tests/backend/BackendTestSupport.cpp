// The storage fixture (temporary SQLite files, throw-away PostgreSQL schemas) and helpers.
#include "BackendTestSupport.h"

#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>

namespace backend::testing {

// Drives a Service in-process and gives a storage test a database of its own. Call turns a JSON
// body into text and hands it to CallRaw, which builds the request and parses the answer;
// DeviceLogin takes the same path. SetUp settles the url and options that OpenStorage and
// NewService read, so those two work only after it. TearDown then removes the temporary directory
// or drops the schema.
Reply CallRaw(Service& service, const std::string& method, const std::string& path,
              const std::string& body, const std::string& token, const std::string& peer) {
    Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.peer = peer;
    // An empty token sends no Authorization header at all, which is how a test makes a call
    // without a session.
    if (!token.empty()) request.headers["Authorization"] = "Bearer " + token;
    const Response response = service.Handle(request);
    Reply reply;
    reply.status = response.status;
    // A body that is not JSON, an empty one included, makes parse throw, so the caller gets an
    // exception instead of a Reply.
    reply.body = nlohmann::json::parse(response.body);
    for (const auto& [name, value] : response.headers) reply.headers[name] = value;
    return reply;
}

Reply Call(Service& service, const std::string& method, const std::string& path,
           const nlohmann::json& body, const std::string& token, const std::string& peer) {
    // A null body is sent as no text; dump would turn it into the four letters "null".
    return CallRaw(service, method, path, body.is_null() ? "" : body.dump(), token, peer);
}

Login DeviceLogin(Service& service, const std::string& deviceId) {
    const Reply reply = Call(service, "POST", "/v1/login/device", {{"deviceId", deviceId}});
    EXPECT_EQ(reply.status, 200) << reply.body.dump();
    // EXPECT_EQ notes the failure but goes on, and ASSERT_EQ cannot be used in a function that
    // returns a value. Leaving here keeps at() from throwing on an error body.
    if (reply.status != 200) return {};
    return {reply.body.at("playerId"), reply.body.at("sessionToken")};
}

std::string GameData(std::int64_t coinsEarned, std::int64_t secondsPlayed,
                     const std::string& name) {
    // The earned coins are written twice: GameData(5, 10) begins "5x0x5x0x0x0x0x10x000x".
    std::string text = std::to_string(coinsEarned) + "x0x" + std::to_string(coinsEarned) +
                       "x0x0x0x0x" + std::to_string(secondsPlayed) + "x000x";
    text += "1" + std::string(20, '0') + "x";  // blocks unlocked
    // The first four lists hold 10 zeros each, the other 17 hold 20.
    for (int list = 0; list < 21; ++list) text += std::string(list < 4 ? 10 : 20, '0') + "x";
    for (int list = 0; list < 20; ++list) text += "0000v0v0v0v0x";
    text += "0x" + std::string(20, '0') + "x";
    text += "TGusernameTG" + name + "TGusernameTG" + "2" + std::string(19, '0');
    return text;
}

nlohmann::json UploadArguments(std::int64_t seed) {
    // Seed 10 gives 10 coins earned and 20 seconds played both in the string and in the separate
    // statistics, so the two agree.
    return {{"TG_GameData", GameData(seed, seed * 2)},
            {"Coins_Earned", seed},
            {"Coins_Spent", seed + 1},
            {"Coins_Total", seed + 2},
            {"Flowers", seed + 3},
            {"Free_Coins", seed + 4},
            {"Hints_Used", seed + 5},
            {"Puzzles_Solved", seed + 6},
            {"Time_Played", seed * 2},
            {"Wheel_Spins", seed + 7},
            {"Themes_Owned", seed + 8}};
}

ServiceConfig TestConfig() {
    ServiceConfig config;
    config.passwordCost = PasswordCost::Minimum();
    config.deviceLoginLimit.maxFailures = 0;  // tests log many devices in from one address
    config.log = [](const std::string& line) {
        std::fprintf(stderr, "service log: %s\n", line.c_str());
    };
    return config;
}

std::string StorageName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param;
}

void StorageTest::SetUp() {
    if (IsPostgres()) {
        const char* url = std::getenv("TG_TEST_POSTGRES_URL");
        // The skip returns from SetUp with the schema name still empty, so TearDown finds nothing
        // to drop.
        if (url == nullptr || *url == '\0') {
            GTEST_SKIP() << "TG_TEST_POSTGRES_URL is not set; PostgreSQL tests are skipped";
        }
        // sodium_init answers 1 when the library is already set up, which later tests in the
        // process meet. It has to come before randombytes_uniform.
        ASSERT_EQ(sodium_init() >= 0, true);
        url_ = url;
        options_.postgresSchema = "tg_test_" + std::to_string(::getpid()) + "_" +
                                  std::to_string(randombytes_uniform(1'000'000'000));
    } else {
        // mkdtemp replaces the X's in place, so afterwards the string holds the real directory
        // name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tg-backend-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        tempDir_ = pattern;
        url_ = "sqlite:" + tempDir_ + "/backend.db";
    }
    options_.poolSize = 4;
}

void StorageTest::TearDown() {
    if (!tempDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(tempDir_, ignored);
    }
    if (IsPostgres() && !options_.postgresSchema.empty()) {
        try {
            pqxx::connection link(url_);
            pqxx::work work(link);
            // The schema may not exist if the test failed before opening storage; CASCADE takes
            // its tables along.
            work.exec("DROP SCHEMA IF EXISTS " + options_.postgresSchema + " CASCADE");
            work.commit();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "could not drop schema " << options_.postgresSchema << ": "
                          << e.what();
        }
    }
}

std::unique_ptr<Database> StorageTest::OpenStorage() {
    return OpenDatabase(url_, options_);
}

std::unique_ptr<Service> StorageTest::NewService(ServiceConfig config) {
    // Each service opens its own Database on the same url, so a second service in a test finds
    // what the first one stored.
    return std::make_unique<Service>(OpenStorage(), clock_, std::move(config));
}

}  // namespace backend::testing
