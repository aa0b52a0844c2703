// The upload function, reading user data and statistics back, and whose data a session reaches.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"

namespace backend {
namespace {

using testing::Call;
using testing::DeviceLogin;
using testing::Reply;
using testing::UploadArguments;

// Uploads game data and statistics through the service and reads them back by player id, checking
// values, versions, history and events. The Data and Statistics helpers take the player id and the
// session token separately, so a test can ask for one player's data with another player's session.
// UploadArguments builds a whole upload from one seed, and the expected values are worked out from
// that seed.
constexpr const char* kUpload = "/v1/functions/UpdatePlayerGameDataAndStats";

class PlayerDataTest : public testing::StorageTest {
protected:
    Reply Data(Service& service, const std::string& playerId, const std::string& token) {
        return Call(service, "GET", "/v1/players/" + playerId + "/data", nullptr, token);
    }
    Reply Statistics(Service& service, const std::string& playerId, const std::string& token) {
        return Call(service, "GET", "/v1/players/" + playerId + "/statistics", nullptr, token);
    }
};
TG_STORAGE_SUITE(PlayerDataTest);

TEST_P(PlayerDataTest, UploadStoresGameDataStatisticsHistoryAndAnEvent) {
    auto service = NewService();
    const auto player = DeviceLogin(*service, "phone-1");
    // A new player reads back an empty object, not null and not an error.
    EXPECT_EQ(Data(*service, player.playerId, player.token).body["data"], nlohmann::json::object());

    Reply first = Call(*service, "POST", kUpload, UploadArguments(10), player.token);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_EQ(first.body["functionName"], "UpdatePlayerGameDataAndStats");
    EXPECT_EQ(first.body["result"]["statisticVersions"]["Coins_Earned"], 1);
    // Without this step both uploads would carry the same time, and the updatedAt check below
    // could not tell which one was stored.
    clock_.AdvanceMs(1000);
    Reply second = Call(*service, "POST", kUpload, UploadArguments(20), player.token);
    ASSERT_EQ(second.status, 200);
    // Versions belong to each statistic, start at 1 and go up by one with each upload.
    EXPECT_EQ(second.body["result"]["statisticVersions"]["Themes_Owned"], 2);

    Reply data = Data(*service, player.playerId, player.token);
    ASSERT_EQ(data.status, 200);
    EXPECT_EQ(data.body["playerId"], player.playerId);
    // Only the game data is kept as user data; the statistics of the same upload are read through
    // their own path.
    EXPECT_EQ(data.body["data"].size(), 1u);
    // The second argument is twice the seed, as in the upload made with seed 20: the second upload
    // replaced the first.
    EXPECT_EQ(data.body["data"]["TG_GameData"]["value"], testing::GameData(20, 40));
    EXPECT_EQ(data.body["data"]["TG_GameData"]["updatedAt"], clock_.NowMs());

    Reply statistics = Statistics(*service, player.playerId, player.token);
    ASSERT_EQ(statistics.status, 200);
    const nlohmann::json expected = UploadArguments(20);
    EXPECT_EQ(statistics.body["statistics"].size(), 10u);
    for (const auto& [name, value] : expected.items()) {
        // An upload has ten statistics and this one string, which is not a statistic and was
        // checked above.
        if (name == "TG_GameData") continue;
        EXPECT_EQ(statistics.body["statistics"][name]["value"], value) << name;
        EXPECT_EQ(statistics.body["statistics"][name]["version"], 2) << name;
    }
    using History = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // Each pair is a version and its value. Coins_Spent is the seed plus 1, so seeds 10 and 20
    // give 11 and 21, and the old value stays in the history when the current one is replaced.
    EXPECT_EQ(service->GetStore().ReadStatisticHistory(player.playerId, "Coins_Spent"),
              (History{{1, 11}, {2, 21}}));
    EXPECT_EQ(service->GetStore().CountEvents(player.playerId, "UpdatePlayerGameDataAndStats"), 2);
}

TEST_P(PlayerDataTest, RefusedUploadChangesNothing) {
    auto service = NewService();
    const auto player = DeviceLogin(*service, "phone-1");
    ASSERT_EQ(Call(*service, "POST", kUpload, UploadArguments(10), player.token).status, 200);
    nlohmann::json broken = UploadArguments(99);
    // One bad statistic in an upload that is otherwise good. If members were stored as they are
    // checked, the game data or Coins_Earned of seed 99 would show up below.
    broken["Flowers"] = -5;
    ASSERT_EQ(Call(*service, "POST", kUpload, broken, player.token).status, 400);
    EXPECT_EQ(Data(*service, player.playerId, player.token).body["data"]["TG_GameData"]["value"],
              testing::GameData(10, 20));
    EXPECT_EQ(Statistics(*service, player.playerId, player.token)
                  .body["statistics"]["Coins_Earned"]["version"],
              1);
    // The refused upload leaves no event either; the one counted is from the upload with seed 10.
    EXPECT_EQ(service->GetStore().CountEvents(player.playerId, "UpdatePlayerGameDataAndStats"), 1);
}

TEST_P(PlayerDataTest, ASessionReachesOnlyItsOwnPlayer) {
    auto service = NewService();
    const auto a = DeviceLogin(*service, "phone-a");
    const auto b = DeviceLogin(*service, "phone-b");
    ASSERT_EQ(Call(*service, "POST", kUpload, UploadArguments(10), a.token).status, 200);

    // B asks for A's data and statistics by A's id.
    for (const Reply& reply :
         {Data(*service, a.playerId, b.token), Statistics(*service, a.playerId, b.token)}) {
        EXPECT_EQ(reply.status, 403);
        EXPECT_EQ(reply.body["error"]["code"], codes::kForbidden);
        // The refusal must not carry the other player's game data anywhere in its body, not even
        // in a message.
        EXPECT_EQ(reply.body.dump().find(testing::GameData(10, 20)), std::string::npos);
    }
    // A made-up id is refused the same way, so ids cannot be probed.
    EXPECT_EQ(Data(*service, "0123456789ABCDEF", b.token).body,
              Data(*service, a.playerId, b.token).body);

    // B's upload, even one naming A, lands on B.
    nlohmann::json upload = UploadArguments(77);
    // The additional member does not make the upload invalid, and it does not choose the player;
    // the session's token does.
    upload["playerId"] = a.playerId;
    ASSERT_EQ(Call(*service, "POST", kUpload, upload, b.token).status, 200);
    EXPECT_EQ(Data(*service, a.playerId, a.token).body["data"]["TG_GameData"]["value"],
              testing::GameData(10, 20));
    // A's statistic is still the 10 from seed 10, not 77, so B's upload changed neither kind of
    // A's data.
    EXPECT_EQ(Statistics(*service, a.playerId, a.token).body["statistics"]["Coins_Earned"]["value"],
              10);
    EXPECT_EQ(Data(*service, b.playerId, b.token).body["data"]["TG_GameData"]["value"],
              testing::GameData(77, 154));

    // Taking A's device away needs force.
    ASSERT_EQ(
        Call(*service, "POST", "/v1/account/devices", {{"deviceId", "phone-a"}}, b.token).status,
        409);
}

TEST_P(PlayerDataTest, MissingForgedAndExpiredSessionsAreRefused) {
    ServiceConfig config = testing::TestConfig();
    // One hour, so that the last valid millisecond can be reached with the clock below.
    config.sessionLifetimeMs = 60 * 60 * 1000;
    auto service = NewService(config);
    const auto player = DeviceLogin(*service, "phone-1");
    const std::string path = "/v1/players/" + player.playerId + "/data";

    // Builds the request by hand instead of through Call, because these cases need full control of
    // the header's name and scheme. Everything but path and headers keeps its default.
    const auto status = [&](const std::map<std::string, std::string>& headers) {
        Request request;
        request.path = path;
        request.headers = headers;
        return service->Handle(request).status;
    };
    EXPECT_EQ(status({}), 401);
    EXPECT_EQ(status({{"Authorization", "Bearer not-a-token"}}), 401);
    EXPECT_EQ(status({{"Authorization", "Bearer " + std::string(43, 'A')}}), 401);
    // The token is genuine here, but without the Bearer scheme in front of it the header is
    // refused. The next case shows that upper and lower case matter neither in the header's name
    // nor in the scheme.
    EXPECT_EQ(status({{"Authorization", player.token}}), 401);
    EXPECT_EQ(status({{"authorization", "bearer " + player.token}}), 200);

    const Reply refused = Call(*service, "GET", path, nullptr, "");
    EXPECT_EQ(refused.body["error"]["code"], codes::kUnauthorized);
    // Tells the client which kind of authorization is expected; at() throws if the header is
    // missing.
    EXPECT_EQ(refused.headers.at("WWW-Authenticate"), "Bearer");

    // One millisecond before the hour is over the session still works; one millisecond later it
    // does not. The successful request in between therefore did not renew it.
    clock_.AdvanceMs(config.sessionLifetimeMs - 1);
    EXPECT_EQ(Call(*service, "GET", path, nullptr, player.token).status, 200);
    clock_.AdvanceMs(1);
    EXPECT_EQ(Call(*service, "GET", path, nullptr, player.token).status, 401);
    EXPECT_EQ(Call(*service, "POST", kUpload, UploadArguments(1), player.token).status, 401);
    // A new login on the same device returns to the same player: path still holds the old id, and
    // the new token may read it.
    const auto again = DeviceLogin(*service, "phone-1");
    EXPECT_EQ(Call(*service, "GET", path, nullptr, again.token).status, 200);
}

}  // namespace
}  // namespace backend
