// Parallel first logins of one device, and parallel uploads of one player, on two services.
#include <gtest/gtest.h>

#include <latch>
#include <set>
#include <thread>

#include "BackendTestSupport.h"

namespace backend {
namespace {

using testing::Call;
using testing::Reply;

class ConcurrencyTest : public testing::StorageTest {};
TG_STORAGE_SUITE(ConcurrencyTest);

// Two services over one database stand for two server processes: on SQLite they meet at the
// file lock, not only at one process's writer mutex.
constexpr int kThreads = 12;

TEST_P(ConcurrencyTest, ParallelFirstLoginsOfOneDeviceMakeOneAccount) {
    auto first = NewService();
    auto second = NewService();
    for (int round = 0; round < 4; ++round) {
        const std::string device = "phone-" + std::to_string(round);
        std::vector<Reply> replies(kThreads);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                replies[static_cast<std::size_t>(i)] =
                    Call(i % 2 == 0 ? *first : *second, "POST", "/v1/login/device",
                         {{"deviceId", device}});
            });
        }
        for (auto& thread : threads) thread.join();

        std::set<std::string> players;
        int created = 0;
        for (const Reply& reply : replies) {
            ASSERT_EQ(reply.status, 200) << reply.body.dump();
            players.insert(reply.body["playerId"].get<std::string>());
            created += reply.body["newlyCreated"].get<bool>() ? 1 : 0;
        }
        EXPECT_EQ(players.size(), 1u) << device;
        EXPECT_EQ(created, 1) << device;
        EXPECT_EQ(first->GetStore().CountPlayers(), round + 1);
    }
}

TEST_P(ConcurrencyTest, ParallelUploadsKeepTheLastWrite) {
    auto first = NewService();
    auto second = NewService();
    const auto player = testing::DeviceLogin(*first, "phone-1");
    constexpr const char* kUpload = "/v1/functions/UpdatePlayerGameDataAndStats";
    constexpr int kUploadsEach = 6;
    constexpr int kUploads = kThreads * kUploadsEach;

    // Every upload has its own seed, so each stored value tells which upload wrote it.
    std::vector<Reply> replies(kUploads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            for (int k = 0; k < kUploadsEach; ++k) {
                const int i = t * kUploadsEach + k;
                replies[static_cast<std::size_t>(i)] =
                    Call(t % 2 == 0 ? *first : *second, "POST", kUpload,
                         testing::UploadArguments(100 + i), player.token);
            }
        });
    }
    for (auto& thread : threads) thread.join();

    // Each upload got one version for all its statistics; the versions are 1..N in commit order.
    std::map<std::int64_t, std::int64_t> seedOfVersion;
    for (int i = 0; i < kUploads; ++i) {
        const Reply& reply = replies[static_cast<std::size_t>(i)];
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
        const auto& versions = reply.body["result"]["statisticVersions"];
        const std::int64_t version = versions["Coins_Earned"];
        for (const auto& [name, v] : versions.items()) EXPECT_EQ(v, version) << name;
        seedOfVersion[version] = 100 + i;
    }
    ASSERT_EQ(seedOfVersion.size(), static_cast<std::size_t>(kUploads));
    EXPECT_EQ(seedOfVersion.begin()->first, 1);
    const std::int64_t lastSeed = seedOfVersion.rbegin()->second;

    // What is stored is the last committed upload, whole: no row from any other.
    Store& store = first->GetStore();
    const nlohmann::json last = testing::UploadArguments(lastSeed);
    EXPECT_EQ(store.ReadUserData(player.playerId).at(0).value, last["TG_GameData"]);
    for (const Statistic& statistic : store.ReadStatistics(player.playerId)) {
        EXPECT_EQ(statistic.value, last[statistic.name].get<std::int64_t>()) << statistic.name;
        EXPECT_EQ(statistic.version, kUploads) << statistic.name;
    }
    // The history holds every upload under the version it was given.
    const auto history = store.ReadStatisticHistory(player.playerId, "Coins_Total");
    ASSERT_EQ(history.size(), static_cast<std::size_t>(kUploads));
    for (const auto& [version, value] : history) {
        EXPECT_EQ(value, seedOfVersion.at(version) + 2) << "version " << version;
    }
    EXPECT_EQ(store.CountEvents(player.playerId, "UpdatePlayerGameDataAndStats"), kUploads);
}

}  // namespace
}  // namespace backend
