// Failed e-mail logins lock the account and the address for a while, kept in the database.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"

namespace backend {
namespace {

using testing::Call;
using testing::Reply;

// Drives the login endpoints with wrong and right passwords and checks when the replies turn from
// 401 to 429 and back to 200. The fixture registers one account with an e-mail and password. Login
// and Fail then send each attempt under a chosen peer, so a test can fill the account's count and
// the address's count separately. Time moves through clock_, which the tests advance in
// milliseconds to land exactly on the end of a window or a lock.
constexpr std::int64_t kMinute = 60 * 1000;

class LockoutTest : public testing::StorageTest {
protected:
    // Each limit holds a name, the failures allowed, the window they are counted in and the length
    // of the lock. The account limit is the lower one, so three failures on one account from one
    // peer lock the account while the address still has room for two.
    static ServiceConfig Config() {
        ServiceConfig config = testing::TestConfig();
        config.accountLimit = {"account", 3, 10 * kMinute, 15 * kMinute};
        config.addressLimit = {"address", 5, 10 * kMinute, 15 * kMinute};
        return config;
    }
    void SetUp() override {
        StorageTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the setup would run on.
        if (IsSkipped()) return;
        service_ = NewService(Config());
        const auto device = testing::DeviceLogin(*service_, "phone-1");
        ASSERT_EQ(Call(*service_, "POST", "/v1/account/credentials",
                       {{"username", "Rosa"}, {"email", "rosa@example.com"}, {"password", kRight}},
                       device.token)
                      .status,
                  200);
    }
    void TearDown() override {
        service_.reset();  // before the fixture drops the database under it
        StorageTest::TearDown();
    }
    Reply Login(const std::string& email, const std::string& password,
                const std::string& peer = "peer-1") {
        return Call(*service_, "POST", "/v1/login/email",
                    {{"email", email}, {"password", password}}, "", peer);
    }
    // Every attempt must answer 401, so this also proves that no lock came early: the failure that
    // reaches the limit is still a 401, and only the next attempt gets 429. A failed ASSERT leaves
    // this helper but not the test that called it.
    void Fail(int times, const std::string& email, const std::string& peer = "peer-1") {
        for (int i = 0; i < times; ++i) ASSERT_EQ(Login(email, "wrong one", peer).status, 401);
    }

    static constexpr const char* kRight = "right password";
    std::unique_ptr<Service> service_;
};
TG_STORAGE_SUITE(LockoutTest);

TEST_P(LockoutTest, AccountLocksAfterItsFailuresAndOpensWhenTheLockEnds) {
    Fail(3, "rosa@example.com");
    Reply locked = Login("rosa@example.com", kRight);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body["error"]["code"], codes::kTooManyAttempts);
    // The clock has not moved since the third failure, so the whole lock is left: 15 * 60 = 900
    // seconds.
    EXPECT_EQ(locked.headers["Retry-After"], "900");
    EXPECT_EQ(locked.body["error"]["retryAfterSeconds"], 900);

    // Another address does not get around an account's lock.
    EXPECT_EQ(Login("rosa@example.com", kRight, "peer-2").status, 429);
    clock_.AdvanceMs(15 * kMinute - 1000);
    // 899 of the 900 seconds are gone, which leaves 1. The different letter case must still reach
    // the same locked account.
    locked = Login("Rosa@Example.com", kRight);
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.headers["Retry-After"], "1");
    clock_.AdvanceMs(1000);
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);

    // A success forgets the failures before it.
    Fail(2, "rosa@example.com");
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);
    // Were the two earlier failures still counted, the first of these would be the third and the
    // next would get 429. The address stays open too: its first three failures are 15 minutes old,
    // and 2 + 2 is below five.
    Fail(2, "rosa@example.com");
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);
}

TEST_P(LockoutTest, UnknownAddressesLockLikeKnownOnes) {
    Fail(3, "nobody@example.com");
    const Reply unknown = Login("nobody@example.com", "anything");
    // A second peer is needed because 3 + 3 failures from one peer would pass the address limit of
    // five and hide the account lock.
    Fail(3, "rosa@example.com", "peer-2");
    const Reply known = Login("rosa@example.com", "anything", "peer-2");
    EXPECT_EQ(unknown.status, 429);
    // Body and headers must match in full, so that a lock does not tell whether an e-mail has an
    // account.
    EXPECT_EQ(unknown.body, known.body);
    EXPECT_EQ(unknown.headers, known.headers);
}

TEST_P(LockoutTest, AddressLocksAcrossAccounts) {
    // 2 + 2 + 1 makes five failures for the peer while no single account reaches three, so only
    // the address can be locked.
    Fail(2, "a@example.com", "peer-x");
    Fail(2, "b@example.com", "peer-x");
    Fail(1, "c@example.com", "peer-x");
    EXPECT_EQ(Login("rosa@example.com", kRight, "peer-x").status, 429);
    EXPECT_EQ(Login("rosa@example.com", kRight, "peer-y").status, 200);
}

TEST_P(LockoutTest, OldFailuresAreForgotten) {
    Fail(2, "rosa@example.com");
    // Exactly one counting window later the first two failures are out. If they still counted, the
    // second attempt below would get 429 instead of 401.
    clock_.AdvanceMs(10 * kMinute);
    Fail(2, "rosa@example.com");
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);
}

TEST_P(LockoutTest, LockSurvivesARestart) {
    Fail(3, "rosa@example.com");
    ASSERT_EQ(Login("rosa@example.com", kRight).status, 429);
    // The old service is gone before the new one opens, so the 429 that follows can only come from
    // what the database kept.
    service_.reset();
    service_ = NewService(Config());
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 429);
    clock_.AdvanceMs(15 * kMinute);
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);
}

TEST_P(LockoutTest, SweepKeepsLocksInForce) {
    // The sweep drops only what no longer matters; a lock in force stays.
    Fail(3, "rosa@example.com");
    ASSERT_EQ(Login("rosa@example.com", kRight).status, 429);
    clock_.AdvanceMs(11 * kMinute);  // past the sweep interval and the counting window
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 429);
    // 11 + 4 minutes reach the end of the 15-minute lock.
    clock_.AdvanceMs(4 * kMinute);
    EXPECT_EQ(Login("rosa@example.com", kRight).status, 200);
}

TEST_P(LockoutTest, CorrectLoginsNeverCountTowardsALock) {
    // Eight devices of one account at once, and more players than the address limit behind one
    // address: only failures count, so none of them is refused.
    constexpr int kDevices = 8;
    std::vector<int> statuses(kDevices);
    // Holds each thread until all eight have arrived, so that the logins overlap. Each thread
    // writes only its own element of statuses, which needs no lock, and the joins come before the
    // comparison.
    std::latch start(kDevices);
    std::vector<std::thread> threads;
    for (int i = 0; i < kDevices; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            statuses[static_cast<std::size_t>(i)] = Login("rosa@example.com", kRight).status;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(statuses, std::vector<int>(kDevices, 200));
    for (int i = 0; i < 12; ++i) ASSERT_EQ(Login("rosa@example.com", kRight, "shared").status, 200);
    // Two failures between the successes still leave room for two more.
    Fail(2, "rosa@example.com", "shared");
    EXPECT_EQ(Login("rosa@example.com", kRight, "shared").status, 200);
}

TEST_P(LockoutTest, DeviceLoginsArePacedPerAddress) {
    ServiceConfig config = Config();
    // Here successful logins count as well: three 200 replies within a minute use up the limit,
    // and the fourth login is refused for five minutes. Each uses a new device id, so the count
    // belongs to the peer and not to the device.
    config.deviceLoginLimit = {"device-login", 3, kMinute, 5 * kMinute};
    auto service = NewService(config);
    const auto login = [&](const std::string& device, const std::string& peer) {
        return Call(*service, "POST", "/v1/login/device", {{"deviceId", device}}, "", peer);
    };
    for (int i = 0; i < 3; ++i) ASSERT_EQ(login("random-" + std::to_string(i), "p1").status, 200);
    const Reply refused = login("random-9", "p1");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"]["code"], codes::kTooManyAttempts);
    EXPECT_EQ(refused.headers.at("Retry-After"), "300");
    EXPECT_EQ(login("random-9", "p2").status, 200) << "another address is not paced with it";
    clock_.AdvanceMs(5 * kMinute);
    EXPECT_EQ(login("random-9", "p1").status, 200);
}

}  // namespace
}  // namespace backend
