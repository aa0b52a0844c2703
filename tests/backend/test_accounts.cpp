// Accounts: device logins, adding a name, e-mail and password, e-mail logins, device links.
#include <gtest/gtest.h>

#include "BackendTestSupport.h"
#include "backend/ApiError.h"

namespace backend {
namespace {

using testing::Call;
using testing::DeviceLogin;
using testing::Reply;

// Checks accounts through the HTTP-style interface and then looks into the store to see what was
// really written. A test usually logs a device in, uses that session's token to add credentials,
// and from then on can log in by e-mail to reach the same player. The two helpers return the reply
// unjudged, so they serve refusals as well as successes. Tests start from an empty database, so
// names and device ids can repeat between them.
class AccountsTest : public testing::StorageTest {
protected:
    Reply SetUpAccount(Service& service, const std::string& token, const std::string& username,
                       const std::string& email, const std::string& password = "correct horse") {
        return Call(service, "POST", "/v1/account/credentials",
                    {{"username", username}, {"email", email}, {"password", password}}, token);
    }
    // Sends no token, since this call is the one that obtains a session.
    Reply EmailLogin(Service& service, const std::string& email, const std::string& password,
                     const std::string& peer = "peer-1") {
        return Call(service, "POST", "/v1/login/email", {{"email", email}, {"password", password}},
                    "", peer);
    }
};
// Without this line the TEST_P bodies below would have no parameter to run with; it gives each one
// a run per engine.
TG_STORAGE_SUITE(AccountsTest);

TEST_P(AccountsTest, DeviceLoginCreatesTheAccountOnceAndThenFindsIt) {
    auto service = NewService();
    Reply first = Call(*service, "POST", "/v1/login/device", {{"deviceId", "phone-1"}});
    ASSERT_EQ(first.status, 200) << first.body.dump();
    EXPECT_TRUE(first.body["newlyCreated"].get<bool>());
    Reply second = Call(*service, "POST", "/v1/login/device", {{"deviceId", "phone-1"}});
    ASSERT_EQ(second.status, 200);
    EXPECT_FALSE(second.body["newlyCreated"].get<bool>());
    EXPECT_EQ(second.body["playerId"], first.body["playerId"]);
    // Each login hands out a token of its own, and the loop below shows that the second does not
    // end the first.
    EXPECT_NE(second.body["sessionToken"], first.body["sessionToken"]);
    EXPECT_EQ(first.body["sessionToken"].get<std::string>().size(), 43u);

    // Both sessions are live; another device is another player.
    const std::string player = first.body["playerId"];
    for (const Reply* login : {&first, &second}) {
        EXPECT_EQ(Call(*service, "GET", "/v1/players/" + player + "/data", nullptr,
                       login->body["sessionToken"])
                      .status,
                  200);
    }
    EXPECT_NE(DeviceLogin(*service, "phone-2").playerId, player);
    // Two players after three logins: the repeated login of phone-1 added none.
    EXPECT_EQ(service->GetStore().CountPlayers(), 2);
}

TEST_P(AccountsTest, SetUpThenEmailLoginReachesTheSameAccount) {
    auto service = NewService();
    const auto device = DeviceLogin(*service, "phone-1");
    Reply setUp = SetUpAccount(*service, device.token, "Rosa_1", "Rosa@Example.com");
    ASSERT_EQ(setUp.status, 200) << setUp.body.dump();
    // The name keeps the case it was typed in, while the address comes back in lower case.
    EXPECT_EQ(setUp.body["username"], "Rosa_1");
    EXPECT_EQ(setUp.body["email"], "rosa@example.com");

    // The address is matched without regard to case; the password exactly.
    Reply login = EmailLogin(*service, "ROSA@example.COM", "correct horse");
    ASSERT_EQ(login.status, 200) << login.body.dump();
    EXPECT_EQ(login.body["playerId"], device.playerId);
    EXPECT_EQ(login.body["username"], "Rosa_1");
    // Only the capital C differs from the right password.
    EXPECT_EQ(EmailLogin(*service, "rosa@example.com", "Correct horse").status, 401);

    const auto stored = service->GetStore().FindCredentials(device.playerId);
    ASSERT_TRUE(stored.has_value());
    // rfind from position 0 can match only at the very start, so this is a "begins with" check.
    EXPECT_EQ(stored->passwordHash.rfind("$argon2id$", 0), 0u) << stored->passwordHash;
    EXPECT_EQ(stored->passwordHash.find("correct horse"), std::string::npos);
}

TEST_P(AccountsTest, ALoginReplacesAHashOfAnotherCostWithOneAtTheCurrentCost) {
    // Declared outside the block because they outlive the first service; what else passes to the
    // second one goes through the database.
    std::string playerId, oldHash;
    {
        // A service of an earlier release, whose hashes cost more.
        ServiceConfig earlier = testing::TestConfig();
        // This must differ from the minimum cost TestConfig sets, or there would be no hash to
        // replace.
        earlier.passwordCost = {2, std::size_t{1} << 20};
        auto service = NewService(earlier);
        const auto device = DeviceLogin(*service, "phone-1");
        ASSERT_EQ(SetUpAccount(*service, device.token, "Rosa_1", "rosa@example.com").status, 200);
        playerId = device.playerId;
        oldHash = service->GetStore().FindCredentials(playerId)->passwordHash;
    }
    auto service = NewService();
    // A hasher apart from the service, at the same cost, to judge the stored strings
    // independently.
    const PasswordHasher current(testing::TestConfig().passwordCost, 1, 0);
    // Proves the starting point: if the old hash already suited the current cost, the checks after
    // it would show nothing.
    ASSERT_TRUE(current.NeedsRehash(oldHash)) << oldHash;

    // A wrong password changes nothing; a right one stores a hash of today's cost, in the
    // login's own commit, and the password keeps working.
    ASSERT_EQ(EmailLogin(*service, "rosa@example.com", "wrong horse").status, 401);
    EXPECT_EQ(service->GetStore().FindCredentials(playerId)->passwordHash, oldHash);
    const Reply login = EmailLogin(*service, "rosa@example.com", "correct horse");
    ASSERT_EQ(login.status, 200) << login.body.dump();
    const std::string newHash = service->GetStore().FindCredentials(playerId)->passwordHash;
    EXPECT_NE(newHash, oldHash);
    EXPECT_FALSE(current.NeedsRehash(newHash)) << newHash;
    // The new hash must still be made from the same password, not merely have the right cost.
    EXPECT_TRUE(current.Verify(newHash, "correct horse"));
    EXPECT_EQ(EmailLogin(*service, "rosa@example.com", "correct horse").status, 200);
    // Once the cost is current, a further login leaves the stored string as it is.
    EXPECT_EQ(service->GetStore().FindCredentials(playerId)->passwordHash, newHash);
}

TEST_P(AccountsTest, SetUpRefusesTakenNamesAndAddressesAndASecondSetUp) {
    auto service = NewService();
    const auto first = DeviceLogin(*service, "phone-1");
    ASSERT_EQ(SetUpAccount(*service, first.token, "Rosa", "rosa@example.com").status, 200);
    const auto second = DeviceLogin(*service, "phone-2");

    // Both values clash, differing from the first account's only in case, and one reply must name
    // both instead of stopping at the first.
    Reply both = SetUpAccount(*service, second.token, "ROSA", "Rosa@example.com");
    EXPECT_EQ(both.status, 409);
    EXPECT_EQ(both.body["error"]["code"], codes::kCredentialsTaken);
    EXPECT_EQ(both.body["error"]["details"]["Username"]["code"], codes::kTaken);
    EXPECT_EQ(both.body["error"]["details"]["Email"]["code"], codes::kTaken);

    Reply nameOnly = SetUpAccount(*service, second.token, "rosa", "other@example.com");
    EXPECT_EQ(nameOnly.status, 409);
    // Only the name clashes here, so an entry for the free address would be wrong.
    EXPECT_EQ(nameOnly.body["error"]["details"].size(), 1u);
    EXPECT_TRUE(nameOnly.body["error"]["details"].contains("Username"));

    // This name and address are both free, so the refusal can come only from the account having
    // credentials already.
    Reply again = SetUpAccount(*service, first.token, "Rosa2", "rosa2@example.com");
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.body["error"]["code"], codes::kCredentialsAlreadySet);
    // The second player was refused twice, once with a free address; neither attempt may leave
    // credentials behind.
    EXPECT_FALSE(service->GetStore().FindCredentials(second.playerId).has_value());

    // Without a session nothing is set up.
    EXPECT_EQ(SetUpAccount(*service, "", "Nobody", "nobody@example.com").status, 401);
}

TEST_P(AccountsTest, WrongPasswordAndUnknownAddressGetTheSameAnswer) {
    auto service = NewService();
    const auto device = DeviceLogin(*service, "phone-1");
    ASSERT_EQ(SetUpAccount(*service, device.token, "Rosa", "rosa@example.com").status, 200);

    const Reply wrongPassword = EmailLogin(*service, "rosa@example.com", "wrong password");
    const Reply unknownAddress = EmailLogin(*service, "nobody@example.com", "wrong password");
    EXPECT_EQ(wrongPassword.status, 401);
    EXPECT_EQ(wrongPassword.body["error"]["code"], codes::kInvalidCredentials);
    // Status, whole body and headers are compared, since a difference in any of them would tell
    // the caller which addresses have an account.
    EXPECT_EQ(wrongPassword.status, unknownAddress.status);
    EXPECT_EQ(wrongPassword.body, unknownAddress.body);
    EXPECT_EQ(wrongPassword.headers, unknownAddress.headers);
}

TEST_P(AccountsTest, ForcedLinkMovesADeviceAndWritesTheAudit) {
    auto service = NewService();
    const auto owner = DeviceLogin(*service, "old-phone");
    ASSERT_EQ(SetUpAccount(*service, owner.token, "Rosa", "rosa@example.com").status, 200);
    const auto stranger = DeviceLogin(*service, "new-phone");  // the new phone's own account

    // Recovery on the new phone: log in by e-mail, then link the phone to that account.
    const std::string token = EmailLogin(*service, "rosa@example.com", "correct horse")
                                  .body["sessionToken"]
                                  .get<std::string>();
    // Without force, a device that belongs to another player is refused; the login just below
    // confirms that the link did not move.
    Reply unforced =
        Call(*service, "POST", "/v1/account/devices", {{"deviceId", "new-phone"}}, token);
    EXPECT_EQ(unforced.status, 409);
    EXPECT_EQ(unforced.body["error"]["code"], codes::kDeviceLinkedElsewhere);
    EXPECT_EQ(DeviceLogin(*service, "new-phone").playerId, stranger.playerId);

    // The peer differs from the default "peer-1", so the audit check can tell that the address
    // comes from this very request.
    Reply forced = Call(*service, "POST", "/v1/account/devices",
                        {{"deviceId", "new-phone"}, {"force", true}}, token, "peer-9");
    ASSERT_EQ(forced.status, 200) << forced.body.dump();
    EXPECT_TRUE(forced.body["moved"].get<bool>());
    EXPECT_EQ(DeviceLogin(*service, "new-phone").playerId, owner.playerId);

    auto audit = service->GetStore().ReadLinkAudit("new-phone");
    // One entry, not two: the refused attempt before it was not recorded.
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0].fromPlayerId, stranger.playerId);
    EXPECT_EQ(audit[0].toPlayerId, owner.playerId);
    EXPECT_EQ(audit[0].peer, "peer-9");
    // The test never moves the manual clock, so the times can be compared exactly.
    EXPECT_EQ(audit[0].linkedAtMs, clock_.NowMs());

    // Linking what is already linked changes nothing; a new device is linked and audited.
    Reply repeat = Call(*service, "POST", "/v1/account/devices",
                        {{"deviceId", "new-phone"}, {"force", true}}, token);
    EXPECT_FALSE(repeat.body["moved"].get<bool>());
    // Even with force, repeating the link adds no second entry.
    EXPECT_EQ(service->GetStore().ReadLinkAudit("new-phone").size(), 1u);
    // Nobody holds the tablet, so no force is needed.
    Reply fresh = Call(*service, "POST", "/v1/account/devices", {{"deviceId", "tablet"}}, token);
    ASSERT_EQ(fresh.status, 200);
    // The link is made, yet "moved" stays false: it is true only when the device was taken from
    // another player.
    EXPECT_FALSE(fresh.body["moved"].get<bool>());
    audit = service->GetStore().ReadLinkAudit("tablet");
    ASSERT_EQ(audit.size(), 1u);
    // An audit entry without a former player marks a first link.
    EXPECT_FALSE(audit[0].fromPlayerId.has_value());
    EXPECT_EQ(DeviceLogin(*service, "tablet").playerId, owner.playerId);
}

}  // namespace
}  // namespace backend
